#pragma once
// The guild manager's answers to the guild port of the libraries below it.
#include <memory>

class TGuildManager;
class TGuildPort;

std::unique_ptr<TGuildPort> MakeGuildAnswers(TGuildManager& Manager);
