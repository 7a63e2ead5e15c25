// The end of a game: the population passing 6,999,999,999, or the development key "w".
#include "game/flow/ui_manager.h"
#include "platform/input/key.h"
#include "population_fixture.h"

namespace pitfolk::test {
namespace {

class Success : public PopulationTest {};

TEST_F(Success, SevenBillionIsNotEnoughOneMoreWins) {
  for (const char* scene : {"Main", "Main_Cats"}) {
    store->DeleteAll();
    MainSceneManager& m = OpenPlaying(scene);
    GameController& c = controller();
    m.numStickmanKilled = GameController::kSuccessPopulation;
    Frames(1);
    EXPECT_EQ(c.alreadyDone, 0) << scene;
    EXPECT_FALSE(m.uiManager->SuccesUI->activeSelf()) << scene;
    m.numStickmanKilled = GameController::kSuccessPopulation + 1;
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
  m.numStickmanKilled = GameController::kSuccessPopulation + 10;
  Frames(1);
  EXPECT_FALSE(m.uiManager->SuccesUI->activeSelf());
}

TEST_F(Success, TheWKeyWinsAtOnce) {
  MainSceneManager& m = OpenPlaying();
  EXPECT_EQ(m.numStickmanKilled, 1u);
  platform->input.KeyDown(Key::W);
  Frames(1);
  EXPECT_EQ(controller().alreadyDone, 1);
  EXPECT_EQ(store->GetInt("alreadyDone", 0), 1);
  EXPECT_TRUE(m.uiManager->SuccesUI->activeSelf());
}

}  // namespace
}  // namespace pitfolk::test
