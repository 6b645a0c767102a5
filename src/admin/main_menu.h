#pragma once
// The main window's menu as one table: every item with its caption, its place and what it does.
// Items whose subsystem is not built yet stand in the table without an action, so the console
// shows the whole menu with those items disabled. Captions and messages are GBK.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TFrmMain;

enum class MenuKind {
  Group,    // opens the items whose parent it is
  Command,  // runs at once
  Dialog,   // opens an administration page (console_page.h); enabled once the page exists
};

// What the operator answered before a command runs: the confirmation, and the text of a prompt.
struct MenuArgs {
  bool confirmed = false;
  std::string text;
};

// A refused command carries the message box the window would show (GBK).
struct MenuResult {
  bool ok = true;
  std::string message;
  std::string title;
};

struct TMenuItem {
  std::string name;    // the item's name, e.g. MENU_CONTROL_RELOAD_ITEMDB
  std::string parent;  // the group it sits in; empty for the menu bar
  std::string caption;
  MenuKind kind = MenuKind::Command;
  // A question asked before the command runs (Yes/No), with its title.
  std::string confirm, confirm_title;
  // A text asked for before the command runs, with its title and starting text.
  std::string prompt, prompt_title, prompt_default;
  // Nil while the item's subsystem is not built: the item is shown disabled.
  std::function<MenuResult(TFrmMain&, const MenuArgs&)> run;
  // Whether the item can be used now; nil: whenever it has an action.
  std::function<bool(const TFrmMain&)> enabled;
};

// The menu in display order: each group before its items.
const std::vector<TMenuItem>& MainMenuItems();
const TMenuItem* FindMenuItem(std::string_view name);
// A caption as a person reads it, without its accelerator: "退出(&X)" reads "退出", "&Open"
// reads "Open" ("&&" is one "&").
std::string PlainCaption(std::string_view caption);
bool MenuItemEnabled(const TMenuItem& item, const TFrmMain& form);
// Runs an enabled command item. A command that asks for confirmation runs only when it was given.
MenuResult RunMenuCommand(const TMenuItem& item, TFrmMain& form, const MenuArgs& args);

// Four decimal numbers of one to three digits, each 0 to 255, joined by single dots; nothing
// else (no signs, blanks or leading "+").
bool IsStrictIPv4Text(std::string_view text);
