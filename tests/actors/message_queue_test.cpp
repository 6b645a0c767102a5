// An actor's message queue: what is queued, replaced, counted and taken, and in which order.
#include <random>

#include "actor_fixture.h"
#include "actors/animal_object.h"

namespace {

using QueueTest = ActorTest;

// Strips drained messages to their identifiers in queue order, so that one comparison with a
// literal list checks which messages came out, how many, and in what order.
std::vector<uint16_t> idents(const std::vector<TProcessMessage>& msgs) {
  std::vector<uint16_t> out;
  for (const auto& m : msgs) out.push_back(m.wIdent);
  return out;
}

// A payload that tells when it is freed.
struct Tracked : TMessagePayload {
  explicit Tracked(int& frees) : frees(frees) {}
  ~Tracked() override { ++frees; }
  // The counter is held by reference and written in the destructor, so it has to outlive the
  // payload. A test that lets a queued payload die with its actor must declare the counter outside
  // the actor's block.
  int& frees;
};

// A ghost refuses the plain, the urgent and the delayed form alike. The caller has moved the
// payload away by then, so the refusing send is where it ends: the counter stands at 1 while the
// actor still exists.
TEST_F(QueueTest, AGhostTakesNothing) {
  TBaseObject actor, sender;
  actor.boGhost = 1;
  int frees = 0;
  actor.SendMsg(&sender, RM_STRUCK, 0, 0, 0, 0, "text");
  actor.SendFirstMsg(&sender, RM_MERCHANTSAY, 0, 0, 0, 0, "text");
  actor.SendDelayMsg(&sender, RM_DELAYMAGIC, 0, 0, 0, 0, "", 100, std::make_unique<Tracked>(frees));
  EXPECT_EQ(actor.MsgCount(), 0);
  EXPECT_EQ(frees, 1);  // what it would have carried is freed at once
}

TEST_F(QueueTest, TheMessageCarriesItsValuesAndTheSendersIdentity) {
  TBaseObject actor, sender;
  actor.SendMsg(&sender, RM_SYSMESSAGE, 7, -1, 2, 3, "hello");
  TProcessMessage m;
  ASSERT_TRUE(actor.TakeMessage(m));
  EXPECT_EQ(m.wIdent, RM_SYSMESSAGE);
  EXPECT_EQ(m.wParam, 7);
  EXPECT_EQ(m.nParam1, -1);
  EXPECT_EQ(m.nParam2, 2);
  EXPECT_EQ(m.nParam3, 3);
  // The message holds the sender's identity and not a pointer, so it can wait in the queue longer
  // than the sender lives.
  EXPECT_EQ(m.Sender, sender.Ident());
  EXPECT_EQ(m.boDelayed, 0);
  EXPECT_EQ(m.dwDueTick, 0);
  EXPECT_EQ(m.sText, "hello");
  // The failed take also resets the identifier: wIdent falls from RM_SYSMESSAGE to 0, so the
  // previous message cannot be mistaken for a new one.
  EXPECT_FALSE(actor.TakeMessage(m));
  EXPECT_EQ(m.wIdent, 0);
}

// The delayed message stands at the head here. A take that looked at the head alone would find
// nothing due and hold back the immediate one, so the queue is searched for its first due entry.
TEST_F(QueueTest, ADelayedMessageNeverHoldsBackAnImmediateOne) {
  TBaseObject actor;
  actor.SendDelayMsg(&actor, RM_DELAYMAGIC, 0, 1, 0, 0, "later", 500);
  actor.SendMsg(&actor, RM_STRUCK, 0, 2, 0, 0, "now");
  TProcessMessage m;
  ASSERT_TRUE(actor.TakeMessage(m));
  EXPECT_EQ(m.wIdent, RM_STRUCK);
  EXPECT_FALSE(actor.TakeMessage(m));
  clock.advance(499);
  EXPECT_FALSE(actor.TakeMessage(m));
  clock.advance(1);  // at its tick it is due
  ASSERT_TRUE(actor.TakeMessage(m));
  EXPECT_EQ(m.wIdent, RM_DELAYMAGIC);
  EXPECT_EQ(m.boDelayed, 1);
  EXPECT_EQ(m.dwDueTick, clock.tick_ms());
  EXPECT_EQ(m.sText, "later");
}

TEST_F(QueueTest, ADelayAcrossThe32BitTickBoundaryWaitsItsTime) {
  // A tick counter that wrapped at 2^32 would make this message due at once, or never.
  clock.set_tick((int64_t{1} << 32) - 40);
  TBaseObject actor;
  actor.SendDelayMsg(&actor, RM_DELAYMAGIC, 0, 0, 0, 0, "", 100);
  TProcessMessage m;
  EXPECT_FALSE(actor.TakeMessage(m));
  // This is 2^32 + 59, one millisecond short of the due tick: 2^32 - 40 + 100 = 2^32 + 60.
  clock.advance(99);
  EXPECT_FALSE(actor.TakeMessage(m));
  clock.advance(1);
  EXPECT_TRUE(actor.TakeMessage(m));
  EXPECT_EQ(m.dwDueTick, (int64_t{1} << 32) + 60);
}

TEST_F(QueueTest, DelayedMessagesComeOutAsTheirTicksCome) {
  TBaseObject actor;
  actor.SendDelayMsg(&actor, 1, 0, 0, 0, 0, "", 300);
  actor.SendDelayMsg(&actor, 2, 0, 0, 0, 0, "", 100);
  actor.SendDelayMsg(&actor, 3, 0, 0, 0, 0, "", 200);
  actor.SendMsg(&actor, 4, 0, 0, 0, 0, "");
  std::vector<uint16_t> order;
  // The steps look at 0, 100, 200 and 300 ms after the start, so the immediate 4 comes first, then
  // 2 (due at 100), 3 (at 200) and 1 (at 300). The order of sending does not show, since no two
  // fall due in the same step.
  for (int step = 0; step < 4; ++step) {
    for (const auto& m : drain(&actor)) order.push_back(m.wIdent);
    clock.advance(100);
  }
  EXPECT_EQ(order, (std::vector<uint16_t>{4, 2, 3, 1}));
}

TEST_F(QueueTest, TheUrgentFormGoesToTheHead) {
  TBaseObject actor;
  actor.SendMsg(&actor, 1, 0, 0, 0, 0, "");
  actor.SendMsg(&actor, 2, 0, 0, 0, 0, "");
  // Sent last but taken first; 1 and 2 keep their own order behind it.
  actor.SendFirstMsg(&actor, RM_MERCHANTSAY, 0, 0, 0, 0, "dialog");
  EXPECT_EQ(idents(drain(&actor)), (std::vector<uint16_t>{RM_MERCHANTSAY, 1, 2}));
}

TEST_F(QueueTest, ReplaceLeavesOneOfTheKindAtTheTail) {
  TBaseObject actor, a, b;
  actor.SendMsg(&a, RM_WEIGHTCHANGED, 0, 1, 0, 0, "");
  actor.SendMsg(&a, RM_STRUCK, 0, 0, 0, 0, "");
  actor.SendMsg(&b, RM_WEIGHTCHANGED, 0, 2, 0, 0, "");  // another sender is replaced as well
  // The identifier alone decides what is removed, so both weight messages go. The new one is
  // appended and does not take over an old place, which puts it behind RM_STRUCK.
  actor.ReplaceMsg(&a, RM_WEIGHTCHANGED, 0, 3, 0, 0, "");
  const auto msgs = drain(&actor);
  ASSERT_EQ(idents(msgs), (std::vector<uint16_t>{RM_STRUCK, RM_WEIGHTCHANGED}));
  EXPECT_EQ(msgs[1].nParam1, 3);
}

TEST_F(QueueTest, ReplaceDelayRemovesOnlyTheSameFirstParameter) {
  TBaseObject actor;
  actor.SendDelayMsg(&actor, RM_DELAYMAGIC, 0, 10, 0, 0, "", 0);
  actor.SendDelayMsg(&actor, RM_DELAYMAGIC, 0, 20, 0, 0, "", 0);
  // Shares the first parameter 10 but not the identifier, so it survives: both must match for a
  // removal.
  actor.SendMsg(&actor, RM_STRUCK, 0, 10, 0, 0, "");
  actor.ReplaceDelayMsg(&actor, RM_DELAYMAGIC, 0, 10, 5, 0, "", 50);
  clock.advance(50);
  const auto msgs = drain(&actor);
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].nParam1, 20);
  EXPECT_EQ(msgs[1].wIdent, RM_STRUCK);
  EXPECT_EQ(msgs[2].nParam1, 10);
  EXPECT_EQ(msgs[2].nParam2, 5);
}

// Survivors keep their relative order and the new step joins at the tail, although a CM_WALK was
// already queued near the head.
TEST_F(QueueTest, ANewStepReplacesEveryMoveAndHitButNotASpell) {
  TBaseObject actor;
  const uint16_t queued[] = {3009, CM_TURN, CM_WALK, CM_SITDOWN, CM_RUN, CM_HIT, CM_HEAVYHIT, CM_BIGHIT, CM_SPELL,
                             CM_POWERHIT, CM_LONGHIT, CM_WIDEHIT, CM_FIREHIT, CM_CRSHIT, 3017, RM_STRUCK, 3020};
  for (uint16_t ident : queued) actor.SendMsg(&actor, ident, 0, 0, 0, 0, "");
  actor.ReplaceActionMsg(&actor, CM_WALK, 4, 0, 0, 0, "");
  EXPECT_EQ(idents(drain(&actor)), (std::vector<uint16_t>{CM_SPELL, CM_SPELL, RM_STRUCK, 3020, CM_WALK}));
}

TEST_F(QueueTest, TheSpeedControlCountsEachGroup) {
  TBaseObject actor;
  for (uint16_t ident : std::initializer_list<uint16_t>{CM_HIT, CM_HEAVYHIT, CM_BIGHIT, CM_POWERHIT, CM_LONGHIT, CM_WIDEHIT, CM_FIREHIT, CM_CRSHIT,
                         CM_SPELL, CM_SPELL, CM_RUN, CM_WALK, CM_WALK, CM_WALK, CM_TURN, CM_SITDOWN, CM_SITDOWN,
                         uint16_t(RM_STRUCK)})
    actor.SendMsg(&actor, ident, 0, 0, 0, 0, "");
  EXPECT_EQ(actor.CountQueuedHits(), 8);
  EXPECT_EQ(actor.CountQueuedSpells(), 2);
  EXPECT_EQ(actor.CountQueuedRuns(), 1);
  EXPECT_EQ(actor.CountQueuedWalks(), 3);
  EXPECT_EQ(actor.CountQueuedTurns(), 1);
  EXPECT_EQ(actor.CountQueued3012(), 2);
  // The groups add up to 8 + 2 + 1 + 3 + 1 + 2 = 17; the eighteenth is RM_STRUCK, which belongs to
  // none of them but still counts as a message.
  EXPECT_EQ(actor.MsgCount(), 18);
}

TEST_F(QueueTest, AFreedSendersIdentityFindsNothingWhileItsMessageWaits) {
  TBaseObject receiver;
  auto sender = std::make_unique<TAnimalObject>();
  const ObjectId id = sender->Ident();
  // The sender is named twice, as Sender and as a number in nParam3. Both ways of looking it up
  // have to give null once it is freed.
  receiver.SendMsg(sender.get(), RM_STRUCK, 0, 0, 0, ActorParam(sender.get()), "");
  sender.reset();
  // Another actor made afterwards does not take over the freed identity.
  TAnimalObject newcomer;
  EXPECT_NE(newcomer.Ident(), id);
  TProcessMessage m;
  ASSERT_TRUE(receiver.TakeMessage(m));
  EXPECT_EQ(m.Sender, id);
  EXPECT_EQ(find_actor(m.Sender), nullptr);
  EXPECT_EQ(ParamActor(m.nParam3), nullptr);
}

TEST_F(QueueTest, APayloadIsFreedWithTheQueueOrByWhoeverTakesIt) {
  int frees = 0;
  {
    TBaseObject actor;
    actor.SendMsg(&actor, RM_DROPITEMLIST, 0, 0, 0, 0, "", std::make_unique<Tracked>(frees));
    actor.SendMsg(&actor, RM_DROPITEMLIST, 0, 0, 0, 0, "", std::make_unique<Tracked>(frees));
    actor.SendMsg(&actor, RM_SLAVERESTORE, 0, 0, 0, 0, "", std::make_unique<Tracked>(frees));
    // The replacement carries no payload itself, so the one freed here is that of the removed
    // RM_SLAVERESTORE; the two RM_DROPITEMLIST payloads are untouched.
    actor.ReplaceMsg(&actor, RM_SLAVERESTORE, 0, 0, 0, 0, "");
    EXPECT_EQ(frees, 1);  // the replaced one
    TProcessMessage m;
    // Taking moves the payload into m without freeing it, so the count stays at 1 until m lets go
    // of it.
    ASSERT_TRUE(actor.TakeMessage(m));
    ASSERT_TRUE(m.Payload);
    EXPECT_EQ(frees, 1);
    m.Payload.reset();
    EXPECT_EQ(frees, 2);
  }
  EXPECT_EQ(frees, 3);  // the one still queued when the actor went
}

// The ring keeps the order of a plain list through growth, wrapping, urgent entries and
// removal in the middle.
TEST_F(QueueTest, TheRingKeepsTheOrderOfAPlainList) {
  // The fixed seed and the plain modulo draws give the same sequence on each run, so a step number
  // printed by a failure can be reached again.
  std::mt19937 gen(7);
  TMessageQueue queue;
  std::deque<TQueuedMessage> model;
  int next = 1;
  for (int step = 0; step < 20000; ++step) {
    // Of ten values, 0 pushes to the front, 1 to 3 push to the back, 4 to 7 take, 8 removes by
    // predicate, and 9 changes nothing but still has its size compared.
    const int op = static_cast<int>(gen() % 10);
    if (op < 4) {
      TQueuedMessage m;
      m.nParam1 = next++;
      // About one entry in four is delayed, to a tick from 1000 to 1049. The takes below use 1000
      // to 1059, so an entry may be skipped at one take and be due at the next.
      m.dwDueTick = gen() % 4 == 0 ? 1000 + gen() % 50 : 0;
      m.sText = std::string(gen() % 40, 'x');
      // The model's twin is filled before m is moved into the queue, because a moved-from text has
      // no dependable content.
      TQueuedMessage copy;
      copy.nParam1 = m.nParam1;
      copy.dwDueTick = m.dwDueTick;
      copy.sText = m.sText;
      if (op == 0) {
        queue.push_front(std::move(m));
        model.push_front(std::move(copy));
      } else {
        queue.push_back(std::move(m));
        model.push_back(std::move(copy));
      }
    } else if (op < 8) {
      const int64_t now = 1000 + gen() % 60;
      TQueuedMessage got;
      const bool taken = queue.take_due(now, got);
      // The rule is the first due entry in queue order, not the earliest tick: with 1040 ahead of
      // 1010, a take at 1045 returns the 1040 one.
      auto it = std::find_if(model.begin(), model.end(),
                             [now](const TQueuedMessage& m) { return m.dwDueTick == 0 || now >= m.dwDueTick; });
      ASSERT_EQ(taken, it != model.end()) << step;
      if (taken) {
        ASSERT_EQ(got.nParam1, it->nParam1) << step;
        ASSERT_EQ(got.sText, it->sText) << step;
        model.erase(it);
      }
    } else if (op == 8) {
      const int mod = 3 + static_cast<int>(gen() % 5);
      auto pred = [mod](const TQueuedMessage& m) { return m.nParam1 % mod == 0; };
      const int removed = queue.remove_if(pred);
      ASSERT_EQ(removed, static_cast<int>(std::erase_if(model, pred))) << step;
    }
    ASSERT_EQ(queue.size(), model.size()) << step;
  }
  // Index 0 is the head of the queue, wherever the ring has put it in its storage.
  for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(queue.at(i).nParam1, model[i].nParam1);
}

TEST_F(QueueTest, ADrainedFloodGivesItsRingBack) {
  TMessageQueue queue;
  for (int i = 0; i < 5000; ++i) queue.push_back(TQueuedMessage{});
  EXPECT_GE(queue.capacity(), 5000u);
  TQueuedMessage m;
  // Tick 0 is enough to empty the queue, since these default entries are immediate.
  while (queue.take_due(0, m)) {
  }
  EXPECT_EQ(queue.capacity(), 0u);
  for (int i = 0; i < 10; ++i) queue.push_back(TQueuedMessage{});
  while (queue.take_due(0, m)) {
  }
  EXPECT_EQ(queue.capacity(), 16u);  // a small ring stays for the next messages
}

}  // namespace
