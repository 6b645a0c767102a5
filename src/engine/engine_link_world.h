#pragma once
// The world engine as the server links see it: the login queue, the gold-change reports, the
// player lookups of the database thread and the player flags it sets. Installed by the engine
// while it exists.
#include <memory>

class LinkWorld;
class TUserEngine;

std::unique_ptr<LinkWorld> MakeEngineLinkWorld(TUserEngine& Engine);
