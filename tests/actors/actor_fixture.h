#pragma once
// What the actor and world-pass tests share: a fake clock and scripted random numbers installed
// for the test's lifetime, the built-in configuration, a blank open map, and placing actors on it.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "actors/base_object.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/logs.h"

// Hands out the given numbers in order (each kept below its n), then 0; records every n asked.
struct ScriptedRandom : RandomSource {
  std::deque<int32_t> values;
  std::vector<int32_t> asked;
  int32_t next(int32_t n) override {
    asked.push_back(n);
    if (values.empty()) return 0;
    const int32_t v = values.front();
    values.pop_front();
    return n > 0 ? v % n : 0;
  }
};

// Gives the actor hit points: a turn with none left is a death, and the dead become ghosts.
inline void make_alive(TBaseObject* actor, uint16_t hp = 100) {
  actor->Ability.HP = actor->Ability.MaxHP = actor->WAbility.HP = actor->WAbility.MaxHP = hp;
}

// Every due message queued to the actor, taken off its queue in order.
inline std::vector<TProcessMessage> take_messages(TBaseObject* actor) {
  std::vector<TProcessMessage> out;
  TProcessMessage m;
  while (actor->TakeMessage(m)) out.push_back(std::move(m));
  return out;
}

// The messages of one ident among those given, in order.
inline std::vector<TProcessMessage> messages_of(std::vector<TProcessMessage> msgs, uint16_t ident) {
  std::vector<TProcessMessage> out;
  for (auto& m : msgs)
    if (m.wIdent == ident) out.push_back(std::move(m));
  return out;
}

// The messages of one ident among those taken and kept, in order, without taking them apart.
inline std::vector<const TProcessMessage*> of(const std::vector<TProcessMessage>& msgs, uint16_t ident) {
  std::vector<const TProcessMessage*> out;
  for (const auto& m : msgs)
    if (m.wIdent == ident) out.push_back(&m);
  return out;
}

class ActorTest : public ::testing::Test {
protected:
  ActorTest() : clock_guard_(clock), random_guard_(random) {
    ResetConfigToDefaults();
    ClearLogQueues();
  }
  ~ActorTest() override {
    ResetConfigToDefaults();
    ClearLogQueues();
  }

  // Whether a main-log line so far holds the text; the lines read stay for later asks.
  bool logged(const std::string& text) {
    for (std::string& line : TakeMainLog()) log_lines_.push_back(std::move(line));
    for (const std::string& line : log_lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // An open map of the given size, named as given.
  TEnvirnoment* make_map(const std::string& name = "test", int width = 100, int height = 100) {
    auto envir = std::make_unique<TEnvirnoment>();
    envir->sMapName = name;
    EXPECT_TRUE(envir->AllocCells(width, height));
    maps_.push_back(std::move(envir));
    return maps_.back().get();
  }

  // Puts an actor on a cell of a map, as placing it in the world does.
  static void place(TBaseObject* actor, TEnvirnoment* envir, int x, int y) {
    actor->PEnvir = envir;
    actor->sMapName = envir->sMapName;
    actor->nCurrX = x;
    actor->nCurrY = y;
    ASSERT_TRUE(envir->AddToMap(x, y, actor));
  }

  // Moves an actor to another cell of its map.
  static void move(TBaseObject* actor, int x, int y) {
    ASSERT_EQ(actor->PEnvir->MoveToMovingObject(actor->nCurrX, actor->nCurrY, actor, x, y, true), 1);
    actor->nCurrX = x;
    actor->nCurrY = y;
  }

  static std::vector<TProcessMessage> drain(TBaseObject* actor) { return take_messages(actor); }

  FakeClock clock;
  ScriptedRandom random;

private:
  std::vector<std::string> log_lines_;
  ScopedClock clock_guard_;
  ScopedRandom random_guard_;
  std::vector<std::unique_ptr<TEnvirnoment>> maps_;
};
