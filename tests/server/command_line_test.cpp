// The command line: the controller's descriptor first, then the window's left and top.
#include "frm_main_fixture.h"

namespace {

// One command line and what the form must hold after it; -1 as left or top means that no position
// was set.
struct ArgsCase {
  std::vector<std::string> args;
  int64_t controller;
  int left, top;
};

class CommandLineTest : public FrmMainTest, public ::testing::WithParamInterface<ArgsCase> {};

TEST_P(CommandLineTest, ArgumentsKeepTheirMeaning) {
  // FormCreate alone is enough here: the arguments are read in it, before any start of the server.
  form->FormCreate(GetParam().args);
  EXPECT_EQ(form->ControllerWnd, GetParam().controller);
  EXPECT_EQ(form->Status.Left, GetParam().left);
  EXPECT_EQ(form->Status.Top, GetParam().top);
}

// Each argument falls back on its own: an unreadable controller counts as 0 and an unreadable
// coordinate as -1, while the readable ones beside it still apply, as in the last two rows.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest,
                         ::testing::Values(ArgsCase{{}, 0, -1, -1},                     // designed position
                                           ArgsCase{{"0", "-1", "-1"}, 0, -1, -1},      // no move
                                           ArgsCase{{"0", "10", "-1"}, 0, 10, -1},      // both applied
                                           ArgsCase{{"0", "-1", "20"}, 0, -1, 20},      //
                                           ArgsCase{{"0", "x", "7"}, 0, -1, 7},         // unreadable: -1
                                           ArgsCase{{"abc", "5", "6"}, 0, 5, 6}));

TEST_F(FrmMainTest, ANumberThatIsNoSocketOfOursIsLoggedAndIgnored) {
  form->FormCreate({"999999"});  // far above any descriptor this process holds
  EXPECT_EQ(form->ControllerWnd, 0);
  const auto lines = TakeMainLog();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("not a socket"), std::string::npos) << lines[0];
}

TEST_F(FrmMainTest, ADatagramSocketBecomesTheController) {
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM, 0, sv), 0);
  form->FormCreate({std::to_string(sv[0])});
  EXPECT_EQ(form->ControllerWnd, sv[0]);
  // The form goes first, while the descriptor it holds as its controller is still open; once
  // closed, the same number could be given to another file.
  form.reset();
  ::close(sv[0]);
  ::close(sv[1]);
}

}  // namespace
