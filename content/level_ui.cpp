// The level scene's canvas: the in-play screen (coins, level numbers either side
// of the progress bar, score, play and home), the result panels (a shared score
// card, the level-complete block and the game-over block) and the exit dialog,
// all wired to LevelMnager.
#include "content/level_scene.h"
#include "content/level_segments.h"
#include "content/level_templates.h"
#include "content/level_values.h"
#include "content/run_values.h"
#include "content/share_notice.h"
#include "content/share_values.h"
#include "content/ui_kit.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/level/level_mnager.h"
#include "game/run/enable_game_over.h"

namespace content {

using namespace eng;
using namespace eng::ui;
using namespace kit;

namespace {

constexpr float kCardY = -120;  // the result card's centre, above the middle of the screen
constexpr Vec2 kCardSize{600, 440};
constexpr float kCardBottom = kCardY + kCardSize.y * 0.5f;
// The double-coins button straddles the card's lower edge; the big button keeps
// clear of it, and the icon row of the big button.
constexpr float kMainButtonY = kCardBottom + 138;

Text& badge(World& w, GameObject& parent, const std::string& name, Vec2 at, Color color) {
  auto& disc = node(w, parent, name + "Badge", anchor::Center, at, {92, 92});
  auto& c = card(disc, color, 46);
  c.outlineColor = Color(1, 1, 1, 0.95f);
  c.outlineWidth = 5;
  c.raycastTarget = false;
  auto& number = label(fill(w, disc, name, 14), "1", 44);
  number.shrinkToFit = true;  // level 1000 stays inside the disc
  return number;
}

void buildPlayScreen(World& w, GameObject& canvas, game::LevelMnager& lm) {
  auto& screen = fill(w, canvas, "lMainGameScreen");
  lm.lMainGameScreen = screen.ref();

  GameObject* pill = nullptr;
  lm.lCoinText = Ref<Text>(&coinCounter(w, screen, "CoinCounter", "lCoinText", anchor::TopLeft, {24, 28}, &pill));
  lm.lCoinText->liveNumber = true;  // a coin picked up now and then
  lm.coinTarget = node(w, *pill, "coinTarget", anchor::Left, {36, 0}, {10, 10}).ref();

  // Level numbers either side of the progress bar.
  auto& bar = node(w, screen, "LevelBar", anchor::Top, {0, 128}, {640, 96});
  lm.currentLevelText = Ref<Text>(&badge(w, bar, "currentLevelText", {-270, 0}, palette::Blue));
  lm.nextLevelText = Ref<Text>(&badge(w, bar, "nextLevelText", {270, 0}, palette::Orange));
  auto& slider = ui::slider(
      bar, "progressSlider", at(anchor::Center, {0, 0}, {420, 40}),
      {.track = Color::hex(0x23262F, 0.85f), .fill = palette::Gold, .padding = 6, .interactable = false});
  slider.object().get<Image>()->raycastTarget = false;
  lm.progressSlider = Ref<Slider>(&slider);
  slider.object().setActive(false);  // comes up with play, between the two level numbers

  // The score in the top corner opposite the coins, in a pill of the same kind,
  // with its record badge beside it: the road ahead stays in view.
  auto& score = node(w, screen, "lScoreText", anchor::TopRight, {-24, 28}, {200, 72});
  card(score, Color(0.08f, 0.09f, 0.13f, 0.55f), 36, false).raycastTarget = false;
  auto& scoreText = label(score, "0", 44);
  scoreText.shrinkToFit = true;
  scoreText.liveNumber = true;  // ten new scores a second
  lm.lScoreText = Ref<Text>(&scoreText);
  auto& best = node(w, score, "NewBest", anchor::Left, {-10, 0}, {180, 46});
  best.get<RectTransform>()->pivot = {1, 0.5f};
  card(best, palette::Red, 23, false);
  label(fill(w, best, "Caption", 4), "NEW BEST!", 24);
  best.setActive(false);
  score.setActive(false);

  auto& play = mainControl(textButton(w, screen, "lPlayBtn", anchor::Bottom, {0, -700}, {420, 150}, "Sprite/UI/button",
                                      "TAP TO START", [&lm] { lm.StartGame(); }));
  lm.lPlayBtn = play.ref();
  label(node(w, play, "Hint", anchor::Bottom, {0, 70}, {640, 50}), "Hold left or right to steer", 30,
        Color(1, 1, 1, 0.95f));

  auto& home = iconButton(w, screen, "lHomeBtn", anchor::TopRight, {-24, 28}, 92, palette::Orange, "home",
                          [&lm] { lm.Home(); });
  home.get<RectTransform>()->pivot = {1, 0};
  lm.lHomeBtn = home.ref();
}

constexpr float kResultRowY = kMainButtonY + 150;

// Under a result panel's own big button: home and store, centred on x.
void resultButtons(World& w, GameObject& panel, game::LevelMnager& lm, float x = 0) {
  iconButton(w, panel, "levelHomeBtn", anchor::Center, {x - 80, kResultRowY}, 110, palette::Orange, "home",
             [&lm] { lm.Home(); });
  iconButton(w, panel, "levelStoreBtn", anchor::Center, {x + 80, kResultRowY}, 110, palette::Purple, "store",
             [&lm] { lm.StoreActive(); });
}

// A result panel's own big button, just under the card: its main control, where
// the keyboard and gamepad focus starts.
void mainButton(World& w, GameObject& panel, const char* name, const char* caption, std::function<void()> onClick) {
  mainControl(textButton(w, panel, name, anchor::Center, {0, kMainButtonY}, {440, 140}, "Sprite/UI/button", caption,
                         std::move(onClick)));
}

// The card both result panels share: score (or the new best), coins.
void buildResultCard(World& w, GameObject& container, game::LevelMnager& lm) {
  auto& box = node(w, container, "ResultCard", anchor::Center, {0, kCardY}, kCardSize);
  card(box, palette::Card, 48);
  label(node(w, box, "ScoreCaption", anchor::Top, {0, 112}, {500, 50}), "SCORE", 34, palette::Ink, false);
  auto& goScore = node(w, box, "lgoScoreText", anchor::Top, {0, 160}, {500, 110});
  lm.lgoScoreText = Ref<Text>(&label(goScore, "0", 96, palette::Blue));
  auto& goBest = node(w, box, "lgoHighScoreText", anchor::Top, {0, 160}, {500, 110});
  lm.lgoHighScoreText = Ref<Text>(&label(goBest, "0", 96, palette::Gold));
  label(node(w, goBest, "NewBestCaption", anchor::Bottom, {0, 42}, {420, 40}), "NEW BEST SCORE!", 32, palette::Red,
        false);
  goBest.setActive(false);

  // The coin total in the corner pill where play shows it, so that the card's
  // only coin figure is what this level collected.
  lm.lgoCoinText = Ref<Text>(&coinCounter(w, container, "ResultCoins", "lgoCoinText", anchor::TopLeft, {24, 28}));
}

GameObject& ribbon(World& w, GameObject& panel, const std::string& title) {
  auto& r = node(w, panel, "Ribbon", anchor::Center, {0, kCardY - kCardSize.y * 0.5f + 34}, {kCardSize.x - 40, 128});
  picture(r, "Sprite/UI/ribbon", false);
  // The title keeps to the band between the folded tails (the art's middle 72 %
  // across, its upper 70 % down), shrinking rather than running onto them.
  auto& band = w.create("Title", &r);
  band.add<RectTransform>().stretch(80, 14, 80, 34);
  label(band, title, 52).shrinkToFit = true;
  return r;
}

void buildCompletePanel(World& w, GameObject& container, game::LevelMnager& lm) {
  auto& panel = fill(w, container, "levelCompleteScreen");
  lm.levelCompleteScreen = panel.ref();
  auto& main = fill(w, panel, "lCompleteMain");
  lm.lCompleteMain = main.ref();
  ribbon(w, main, "LEVEL COMPLETE");

  // The number of the level just done, in a gold disc clear above the ribbon; a
  // long number shrinks to stay inside it.
  auto& disc = node(w, main, "LevelDisc", anchor::Center, {0, kCardY - kCardSize.y * 0.5f - 112}, {132, 132});
  auto& d = card(disc, palette::Gold, 66);
  d.outlineColor = Color(1, 1, 1, 1);
  d.outlineWidth = 6;
  auto& number = label(fill(w, disc, "lThisLevelCompleteText", 18), "1", 64);
  number.shrinkToFit = true;
  lm.lThisLevelCompleteText = Ref<Text>(&number);

  // Collected coins on the card, under the balance.
  auto& collected = node(w, main, "lLevelCompleteCollectedCoinText", anchor::Center, {0, kCardY + 126}, {500, 56});
  lm.lLevelCompleteCollectedCoinText = Ref<Text>(&label(collected, "0 COLLECTED", 40, palette::Orange, false));

  // Double reward: the image is the button face, child 0 everything on it.
  auto& twice = node(w, main, "levelCompleteCoinDouble", anchor::Center, {0, kCardBottom}, {440, 104});
  twice.add<Image>().sprite = Resources::get().sprite("Sprite/UI/buttonOrange");
  twice.add<Button>([&lm] { lm.DoubleRewardBtn(); });
  auto& face = fill(w, twice, "Face");
  picture(node(w, face, "VideoIcon", anchor::Left, {30, -8}, {64, 64}), "Sprite/Slicing/video");
  auto& caption = w.create("Caption", &face);
  caption.add<RectTransform>().stretch(90, 4, 16, 104 * 0.16f);
  label(caption, "DOUBLE COINS", 36);
  lm.levelCompleteCoinDouble = twice.ref();
  twice.setActive(false);

  mainButton(w, main, "nextLevelBtn", "NEXT LEVEL", [&lm] { lm.NextLevelBtn(); });
  // Home, store and share in one row.
  resultButtons(w, main, lm, -80);
  auto& share = iconButton(w, main, "levelShareBtn", anchor::Center, {160, kResultRowY}, 110, palette::Blue, "share",
                           nullptr);
  wireShareButton(share, share_values::kLevelText, lm.lgoScoreText, lm.lgoHighScoreText);
  panel.setActive(false);
}

void buildGameOverPanel(World& w, GameObject& container, game::LevelMnager& lm) {
  auto& panel = fill(w, container, "lGameOverScreen");
  lm.lGameOverScreen = panel.ref();
  auto& main = fill(w, panel, "lgoMainObj");
  lm.lgoMainObj = main.ref();
  ribbon(w, main, "CRASHED!");
  label(node(w, main, "Note", anchor::Center, {0, kCardY + 150}, {520, 90}), "Retry the level\nfrom a score of 0", 30,
        Color::hex(0x6B7080), false);
  mainButton(w, main, "levelRetryBtn", "RETRY", [&lm] { lm.RestartLevelBtn(); });
  resultButtons(w, main, lm);
  panel.setActive(false);
}

void buildResultPanels(World& w, GameObject& canvas, game::LevelMnager& lm) {
  auto& container = fill(w, canvas, "lGameOverAndLevelComplteScreen");
  card(container, palette::Dim, 0, false);
  // A result needs two switches: this container, which carries the dimming and the card, and one
  // of the panels inside it. All three start hidden.
  lm.lGameOverAndLevelComplteScreen = container.ref();
  buildResultCard(w, container, lm);
  buildCompletePanel(w, container, lm);
  buildGameOverPanel(w, container, lm);
  container.add<game::EnableGameOver>();
  container.setActive(false);
}

void buildExitDialog(World& w, GameObject& canvas, game::LevelMnager& lm) {
  auto& box = modalCard(w, canvas, "lExitScreen", {560, 420}, "EXIT");
  auto& screen = *box.parent();
  lm.lExitScreen = screen.ref();
  label(node(w, box, "Question", anchor::Top, {0, 118}, {500, 80}), "Leave the level?", 50, palette::Ink, false);
  label(node(w, box, "Note", anchor::Top, {0, 198}, {500, 50}), "This attempt will be lost.", 30, Color::hex(0x6B7080),
        false);
  mainControl(textButton(w, box, "exitNoBtn", anchor::Bottom, {-128, -50}, {220, 100}, "Sprite/UI/button", "NO",
                         [&lm] { lm.ExitNO(); }));
  textButton(w, box, "exitYesBtn", anchor::Bottom, {128, -50}, {220, 100}, "Sprite/UI/buttonOrange", "YES",
             [&lm] { lm.Home(); });
  screen.setActive(false);
}

}  // namespace

void buildLevelUi(World& w) {
  auto& canvas = w.create("Canvas");
  canvas.add<Canvas>(0);
  canvas.add<RectTransform>().stretch(0, 0, 0, 0);
  auto& lm = canvas.add<game::LevelMnager>();
  lm.lMainCanvas = canvas.ref();
  auto& res = Resources::get();
  lm.startPlatformPrefab = {res.templ(kLevelStartPlatform)};
  lm.levelCompletePrefab = res.templ(kLevelFinish);
  lm.coinPrefab = res.templ("Prefab/Coin");
  lm.levelCompletePartical = res.templ(kLevelCompleteEffect);
  lm.lHighScorePartical = res.templ("Prefab/HighScoreParticle");
  lm.roadPrefabCount = level_values::kRoadPrefabCount;
  lm.roadClerScore = level::clearScores();
  lm.bgColor = level_values::kBackgrounds;
  lm.bgChangeScore = run_values::kFirstBackgroundChangeScore;
  lm.bgChangeStep = run_values::kBackgroundChangeStep;
  lm.lengthBands = level_values::kLengthBands;
  lm.roadsKept = level_values::kRoadsKept;

  buildPlayScreen(w, canvas, lm);
  buildResultPanels(w, canvas, lm);
  buildExitDialog(w, canvas, lm);
}

}  // namespace content
