// The gate link as the server runs it: created by start-up, fed by the gate listener, run by the
// main loop, stopped with the gates and freed at the close.
#include "engine/user_engine.h"
#include "frm_main_fixture.h"
#include "gate/gate_link.h"
#include "gate/run_socket.h"
#include "peers/scripted_gate.h"
#include "player/play_object.h"

namespace {

TEST_F(FrmMainTest, AGateConnectsThroughTheListenerAndReceivesWorldFrames) {
  start();
  ASSERT_NE(dynamic_cast<GateLink*>(RunSocket), nullptr);
  ASSERT_TRUE(form->GateSocket().IsOpen());
  TPlayObject* bound = nullptr;
  // The callback does the login's work for whatever text the gate sends: it makes the player, puts
  // it in the engine's list and ties it to the gate's session. It sets bound last, so the wait on
  // bound below cannot end before the binding is done.
  RunSocket->SetCertification([&](int gate, TGateUserInfo& session, std::string_view, int32_t socket) {
    auto* p = new TPlayObject;
    p->sCharName = "Walker";
    p->nSocket = socket;
    p->wGateSessionIdx = static_cast<uint16_t>(session.nGateSessionIdx);
    p->nGateIdx = gate;
    session.boCertified = true;
    UserEngine->PlayObjectList.AddObject("Walker", p);
    RunSocket->BindSessionPlayer(gate, socket, p->wGateSessionIdx, p->Ident());
    bound = p;
  });

  // The gate's waits step the main loop through this lambda, 1 ms of fake clock a call, so server
  // and gate take turns in one thread.
  peers::ScriptedGate gate([this] { loop.advance(clock, 1); });
  ASSERT_TRUE(gate.connect(form->GateSocket().LocalPort()));
  const auto session = gate.open_session(555, 12);
  EXPECT_EQ(session.user_index, 1);
  gate.send_text(session, "#cert!");
  ASSERT_TRUE(gate.wait_until([&] { return bound != nullptr; }));

  const TDefMessage msg = MakeDefMsg(612, 9, 8, 7, 6);
  bound->SendSocket(&msg, EncodeString("welcome"));
  // The frame must come back under the numbers the session was opened with: socket 555 picks it
  // out and gate session 12 is checked on it.
  const auto got = gate.wait_message(555, 612);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->gate_session, 12);
  EXPECT_EQ(got->message().nId, 9);
  EXPECT_EQ(got->decoded_text(), "welcome");

  form->StopGate();
  EXPECT_TRUE(gate.closed_by_world());
  // The player object is still readable after the stop: it is only marked for a soft close.
  EXPECT_EQ(bound->boSoftClose, 1);
  EXPECT_TRUE(RunSocket->GateSlots().empty());
}

TEST_F(FrmMainTest, TheCloseFreesTheGateLink) {
  start();
  ASSERT_NE(RunSocket, nullptr);
  form->FormCloseQuery();
  // The close needs turns of the loop after the query, here 500 ms of fake clock in steps of 10.
  loop.advance(clock, 500, 10);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(RunSocket, nullptr);
}

}  // namespace
