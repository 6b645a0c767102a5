// The NPCs of the sample world from end to end: a fresh start loads every NPC's and merchant's
// script without a script error, and a client that enters near the veteran NPC, whose colour
// cycles every two seconds in this copy's NPC list, sees its status change through the colours
// in their order.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_records.h"
#include "engine/user_engine.h"
#include "client_world_fixture.h"
#include "npc/norm_npc.h"
#include "peers/scripted_client.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kSmCharStatusChanged = 657;
// The status bit of each colour step, in order.
constexpr int kColourBits[] = {23, 26, 27, 27, 31, 29, 30};

class NpcScriptsTest : public ClientWorldTest {
protected:
  TNormNpc* veteran() {
    for (int i = 0; i < UserEngine->NpcList.Count(); ++i)
      if (auto* npc = dynamic_cast<TNormNpc*>(UserEngine->NpcList[i]); npc && npc->sCharName.str() == "老兵"_gbk)
        return npc;
    return nullptr;
  }
};

TEST_F(NpcScriptsTest, AFreshStartLoadsEveryScriptAndTheVeteransColourCyclesInOrder) {
  // A guild official (type 1): a merchant (type 0) also turns and waves now and then.
  dir.write("Envir/Npcs.txt", to_gbk("老兵 1 0 30 20 0 16 1 2\r\n"));
  boot();
  for (const std::string& line : form->Status.LogLines()) {
    EXPECT_EQ(line.find("脚本"_gbk), std::string::npos) << to_utf8(line);
    EXPECT_EQ(line.find("script"), std::string::npos) << line;
  }
  TNormNpc* npc = veteran();
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->ScriptList.size(), 3u);
  EXPECT_EQ(npc->dwNameColorInterval, 2000);
  ASSERT_NE(FunctionNpc, nullptr);
  EXPECT_FALSE(FunctionNpc->ScriptList.empty());

  ScriptedClient hero(gate, login_server, db, {});
  hero.new_character();
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  EXPECT_LE(std::abs(player->nCurrX - npc->nCurrX), 12);
  EXPECT_LE(std::abs(player->nCurrY - npc->nCurrY), 12);

  const int32_t id = IdentityParam(npc->Ident());
  const auto npc_status = [id](const ClientMessage& m) { return m.ident() == kSmCharStatusChanged && m.msg.nId == id; };
  std::vector<int> bits;
  std::vector<int64_t> ticks;
  for (int step = 0; step < 8; ++step) {
    const std::optional<ClientMessage> m = hero.wait_for(npc_status, 10000);
    ASSERT_TRUE(m) << "step " << step;
    const uint32_t status = static_cast<uint32_t>(m->msg.wParam1) | (static_cast<uint32_t>(m->msg.wParam2) << 16);
    ASSERT_EQ(status & (status - 1), 0u) << std::hex << status << ": one colour bit alone";
    bits.push_back(std::countr_zero(status));
    ticks.push_back(GetTickCount());
    // Most of the interval on the fake clock at once, the rest while the client waits.
    loop.advance(clock, 1800, 10);
  }
  // The bits follow the colour table around from wherever the first one stood.
  bool in_order = false;
  for (size_t offset = 0; offset < std::size(kColourBits) && !in_order; ++offset) {
    in_order = true;
    for (size_t i = 0; i < bits.size(); ++i) in_order = in_order && bits[i] == kColourBits[(offset + i) % 7];
  }
  EXPECT_TRUE(in_order) << ::testing::PrintToString(bits);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i] - ticks[i - 1], 2000) << i;
}

}  // namespace
