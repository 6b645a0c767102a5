#pragma once
// The line a player types (the chat request, and the command lines that scripts pass on): the
// command library installs its dispatcher here at start-up, so the player's request table can
// hand the line over without reaching up. Until one is installed a line does nothing.
#include <string_view>

class TPlayObject;

class TUserLineProcessor {
public:
  virtual ~TUserLineProcessor() = default;
  virtual void ProcessUserLineMsg(TPlayObject& PlayObject, std::string_view sLine) = 0;
  // A chat line that is no command (TPlayObject::ProcessSayMsg hands it over).
  virtual void ProcessSayMsg(TPlayObject& PlayObject, std::string_view sLine) {}
};

// The installed dispatcher; nullptr takes it away.
void SetUserLineProcessor(TUserLineProcessor* Processor);
TUserLineProcessor* UserLineProcessor();

// Hands the line to the installed dispatcher.
void ProcessUserLineMsg(TPlayObject& PlayObject, std::string_view sLine);
