// The end of a game: the population passing 6,999,999,999, or the development key "w".
#include "game/flow/ui_manager.h"
#include "game/state/game_state.h"
#include "game/state/split_count.h"
#include "platform/input/key.h"
#include "platform/ui/text_label.h"
#include "population_fixture.h"

namespace pitfolk::test {
namespace {

class Success : public PopulationTest {};

TEST_F(Success, SevenBillionIsNotEnoughOneMoreWins) {
  for (const char* scene : {"Main", "Main_Cats"}) {
    store->DeleteAll();
    MainSceneManager& m = OpenPlaying(scene);
    GameController& c = controller();
    m.state->numStickmanKilled = GameController::kSuccessPopulation;
    Frames(1);
    EXPECT_EQ(c.alreadyDone, 0) << scene;
    EXPECT_FALSE(m.uiManager->SuccesUI->activeSelf()) << scene;
    m.state->numStickmanKilled = GameController::kSuccessPopulation + 1;
    Frames(1);
    EXPECT_EQ(c.alreadyDone, 1) << scene;
    EXPECT_EQ(store->GetInt("alreadyDone", 0), 1) << scene;
    EXPECT_TRUE(m.uiManager->SuccesUI->activeSelf()) << scene;
    EXPECT_TRUE(m.isVictory) << scene;
  }
}

TEST_F(Success, AWonGameIsNotWonAgainByTheCount) {
  WriteKey(*store, save_keys::kAlreadyDone, 1);
  MainSceneManager& m = OpenPlaying();
  EXPECT_EQ(controller().alreadyDone, 1);
  m.state->numStickmanKilled = GameController::kSuccessPopulation + 10;
  Frames(1);
  EXPECT_FALSE(m.uiManager->SuccesUI->activeSelf());
}

TEST_F(Success, TheWKeyWinsAtOnce) {
  MainSceneManager& m = OpenPlaying();
  EXPECT_EQ(m.state->numStickmanKilled, 1u);
  platform->input.KeyDown(Key::W);
  Frames(1);
  EXPECT_EQ(controller().alreadyDone, 1);
  EXPECT_EQ(store->GetInt("alreadyDone", 0), 1);
  EXPECT_TRUE(m.uiManager->SuccesUI->activeSelf());
}

// "w" wins at any count; the game is then marked won for good. Coming back before the summary
// is closed, the HUD shows the count, not the scene's placeholder.
TEST_F(Success, AfterAWinBelowTheGoalTheCountIsDrawnAtTheNextStart) {
  SplitCount::Save(*store, save_keys::kHumanCount, 250000);
  MainSceneManager& won = OpenPlaying();
  platform->input.KeyDown(Key::W);
  Frames(1);
  ASSERT_EQ(store->GetInt("alreadyDone", 0), 1);
  ASSERT_EQ(won.state->stickmanKilledText->text, "250.00K/7 Billion");

  MainSceneManager& back = OpenPlaying();
  EXPECT_EQ(back.state->numStickmanKilled, 250000u);
  EXPECT_EQ(back.state->stickmanKilledText->text, "250.00K/7 Billion");
}

}  // namespace
}  // namespace pitfolk::test
