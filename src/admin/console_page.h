#pragma once
// An administration dialog as a page of the web console. The page module of the same name in
// web/js/pages/ shows it; the server side opens it (its controls loaded from the live settings)
// and takes what the page sends (a change, Save, Default). A dialog's menu item is enabled once
// its page is registered. JSON in UTF-8 both ways; what the settings hold stays GBK.
#include <memory>
#include <string>
#include <string_view>

class TFrmMain;

class ConsolePage {
public:
  virtual ~ConsolePage() = default;

  struct Answer {
    int status = 200;
    std::string json;
  };
  // The dialog opened.
  virtual Answer Open(TFrmMain& form) = 0;
  // One action of the page: its JSON body, already known to be an object.
  virtual Answer Act(TFrmMain& form, std::string_view body) = 0;
};

// Registers the page of a dialog's menu item (at start-up, by the library that builds it).
void RegisterConsolePage(std::string item_name, std::unique_ptr<ConsolePage> page);
ConsolePage* FindConsolePage(std::string_view item_name);
// Removes a page (tests).
void UnregisterConsolePage(std::string_view item_name);
