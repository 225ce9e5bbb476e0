// The endless scene's canvas: home screen, run panel, game-over panel, settings,
// exit dialog and input blocker, all wired to UIManager.
#include "content/canvas_size.h"
#include "content/endless_scene.h"
#include "content/share_notice.h"
#include "content/share_values.h"
#include "content/ui_kit.h"
#include "content/values.h"
#include "engine/ui/canvas.h"
#include "engine/ui/row_layout.h"
#include "game/endless/first_run_hint.h"
#include "game/endless/ui_manager.h"
#include "game/run/enable_game_over.h"

namespace content {

using namespace eng;
using namespace eng::ui;
using namespace kit;

namespace {

// Wraps the T found on an object in a Ref, for components that a kit helper made and did not hand
// back.
template <class T>
Ref<T> refOf(GameObject& o) {
  return Ref<T>(o.get<T>());
}

// The first run's lesson: the two halves a player holds to steer, lit over the
// road with "hold to steer", under everything else on the run panel. Nothing
// in it catches presses, so holding a half steers through it.
void buildSteerHint(World& w, GameObject& canvas, GameObject& panel) {
  auto& hint = fill(w, panel, "steerHint");
  struct Half {
    const char* name;
    Vec2 at;
    float x;
    const char* arrow;
    const char* caption;
  };
  for (const Half& h : {Half{"HoldLeft", anchor::Left, 16, "Sprite/Slicing/back", "LEFT"},
                        Half{"HoldRight", anchor::Right, -16, "Sprite/Slicing/next", "RIGHT"}}) {
    auto& half = node(w, hint, h.name, h.at, {h.x, 40}, {336, 700});
    card(half, Color(1, 1, 1, 0.18f), 44, false).raycastTarget = false;
    picture(node(w, half, "Arrow", anchor::Center, {0, -40}, {140, 140}), h.arrow).raycastTarget = false;
    label(node(w, half, "Caption", anchor::Center, {0, 90}, {300, 60}), h.caption, 44);
  }
  auto& title = node(w, hint, "Title", anchor::Top, {0, 330}, {620, 90});
  label(title, "hold to steer", 64, palette::Gold);
  auto& keys = node(w, hint, "Keys", anchor::Top, {0, 420}, {640, 50});
  hint.setActive(false);
  auto& lesson = canvas.add<game::FirstRunHint>();  // the canvas is always active: the panel is not
  lesson.hint = hint.ref();
  lesson.keysLabel = Ref<Text>(&label(keys, "", 34));
  lesson.keysText = "or press \u2190 \u2192 (or A D)";
  lesson.keysAndPadText = "or press \u2190 \u2192, or tilt the stick";
  lesson.padText = "or tilt the stick";
}

void buildRunPanel(World& w, GameObject& canvas, game::UIManager& ui) {
  auto& panel = fill(w, canvas, "endlessGamePanel");
  ui.endlessGamePanel = panel.ref();

  GameObject* pill = nullptr;
  ui.coinText = Ref<Text>(&coinCounter(w, panel, "CoinCounter", "coinText", anchor::TopLeft, {24, 28}, &pill));
  ui.coinText->liveNumber = true;  // a coin picked up now and then
  auto& target = node(w, *pill, "coinTarget", anchor::Left, {36, 0}, {10, 10});
  ui.coinTarget = target.ref();

  auto& score = node(w, panel, "scoreText", anchor::Top, {0, 120}, {420, 130});
  ui.scoreText = Ref<Text>(&label(score, "0", 112));
  ui.scoreText->shrinkToFit = true;
  ui.scoreText->liveNumber = true;  // ten new scores a second
  auto& best = node(w, score, "NewBest", anchor::Bottom, {0, 22}, {220, 48});
  card(best, palette::Red, 24, false);
  label(fill(w, best, "Caption", 4), "NEW BEST!", 28);
  best.setActive(false);
  score.setActive(false);

  // While paused: the road dimmed under the score and the buttons, and how to go on.
  auto& paused = fill(w, panel, "pausedOverlay");
  card(paused, palette::Dim, 0, false).raycastTarget = false;
  label(node(w, paused, "Title", anchor::Center, {0, -80}, {600, 120}), "PAUSED", 96, palette::Gold);
  label(node(w, paused, "HowToGoOn", anchor::Center, {0, 40}, {660, 100}),
        "Tap the play button to go on,\nor press Enter, P or a gamepad's A", 32);
  ui.pausedOverlay = paused.ref();
  paused.setActive(false);

  // The pause button: a blue disc and, on the same object, the glyph that turns into "play" while paused.
  auto& pause = node(w, panel, "pauseBtnImg", anchor::TopRight, {-24, 28}, {92, 92});
  auto& disc = card(pause, palette::Blue, 46);
  disc.outlineColor = Color(1, 1, 1, 0.9f);
  disc.outlineWidth = 4;
  auto& glyph = picture(pause, "Sprite/Slicing/pause");
  pause.add<Button>([&ui] { ui.PauseGame(); });
  mainControl(pause);  // a gamepad's A pauses the run and, paused, resumes it
  ui.pauseBtnImg = Ref<Image>(&glyph);
  pause.setActive(false);

  buildSteerHint(w, canvas, panel);

  // Above the car, which waits in the lower third of the view.
  auto& play = mainControl(textButton(w, panel, "playBtn", anchor::Bottom, {0, -700}, {540, 150}, "Sprite/UI/button",
                                      "TAP TO START", [&ui] { ui.StartGamePlay(); }));
  ui.playBtn = play.ref();
  auto& hint = node(w, play, "Hint", anchor::Bottom, {0, 70}, {640, 50});
  label(hint, "Hold left or right to steer", 30, Color(1, 1, 1, 0.95f));

  auto& home = iconButton(w, panel, "homeBtn", anchor::TopRight, {-24, 28}, 92, palette::Orange, "home",
                          [&ui] { ui.BtnWithCallBack("GoToHome"); });
  home.get<RectTransform>()->pivot = {1, 0};
  ui.homeBtn = home.ref();
  panel.setActive(false);
}

// The straight the car waits on, drawn down the whole screen under the home
// screen: the badge does not sit on a stub of road, and the car waiting on the
// world's road below does not peek out between the buttons. It goes with the
// home screen; the run shows the real road and car.
void homeRoadAhead(World& w, GameObject& home) {
  const float unit = values::kCanvasSize.y / (2 * values::kCameraHalfHeight);  // canvas units per world unit
  auto& road = node(w, home, "RoadAhead", anchor::Top, {0, 0}, {values::kRoadWidth * unit, values::kCanvasSize.y});
  card(road, values::kAsphalt, 0, false).raycastTarget = false;
  for (Vec2 side : {anchor::TopLeft, anchor::TopRight}) {
    auto& kerb = node(w, road, "Kerb", side, {0, 0}, {values::kBorderWidth * unit, values::kCanvasSize.y});
    card(kerb, values::kKerb, 0, false).raycastTarget = false;
  }
}

void buildHomeScreen(World& w, GameObject& canvas, game::UIManager& ui) {
  auto& home = fill(w, canvas, "HomeScreen");
  ui.HomeScreen = home.ref();
  homeRoadAhead(w, home);
  auto& main = fill(w, home, "goMainObj");
  ui.goMainObj = main.ref();

  // The coin counter stays in view while the daily wheel hides the main block, to count its prize up.
  GameObject* pill = nullptr;
  ui.homeCoinText = Ref<Text>(&coinCounter(w, home, "homeCoinObj", "homeCoinText", anchor::TopLeft, {24, 28}, &pill));
  ui.homeCoinObj = pill->ref();
  auto& settings = iconButton(w, main, "settingsBtn", anchor::TopRight, {-24, 24}, 84, palette::Purple, "settings",
                              [&ui] { game::setShown(ui.settingScreen, true); });
  settings.get<RectTransform>()->pivot = {1, 0};
  settings.get<Button>()->tooltip = "Settings";

  auto& logo = node(w, main, "Logo", anchor::Top, {0, 100}, {560, 210});
  picture(logo, "Sprite/UI/logo");

  auto& bestCard = node(w, main, "BestCard", anchor::Top, {0, 326}, {320, 76});
  card(bestCard, Color(0.08f, 0.09f, 0.13f, 0.5f), 42, false).raycastTarget = false;
  // The trophy leads the number, the two centred on the card as one, whatever
  // the score's length.
  auto& bestText = node(w, bestCard, "homeHighscoreText", anchor::Center, {0, 0}, {288, 70});
  auto& bt = label(bestText, "0", 44, palette::Gold);
  bt.shrinkToFit = true;
  bt.leadIcon = Resources::get().sprite("Sprite/Slicing/trophy");
  bt.leadSize = 52;
  bt.leadGap = 16;
  ui.homeHighscoreText = Ref<Text>(&bt);

  auto& garage = node(w, main, "CarBadge", anchor::Center, {0, -108}, {220, 220});
  card(garage, Color(1, 1, 1, 0.28f), 110, false).raycastTarget = false;
  auto& thumb = node(w, garage, "homePlayerImage", anchor::Center, {0, 0}, {200, 200});
  ui.homePlayerImage = Ref<Image>(&picture(thumb, "Sprite/Car/0-thum"));

  // PLAY, LEVELS and the icon row stacked with clear gaps between them.
  mainControl(textButton(w, main, "homePlayBtn", anchor::Bottom, {0, -460}, {440, 160}, "Sprite/UI/button", "PLAY",
                         [&ui] { ui.StartGame(); }));
  textButton(w, main, "levelModeBtn", anchor::Bottom, {0, -336}, {340, 110}, "Sprite/UI/buttonBlue", "LEVELS",
             [&ui] { ui.StartLevel(); });

  // A row of round buttons along the bottom, clear of the banner ad below them,
  // each named underneath; the row closes up when the daily spin is used.
  struct Entry {
    const char* name;
    const char* icon;
    const char* caption;
    const char* tooltip;  // what it does, for the mouse resting on it
    Color color;
    std::function<void()> fn;
  };
  std::vector<Entry> row = {
      {"storeBtn", "store", "STORE", "Buy and choose cars", palette::Orange, [&ui] { ui.StoreActive(); }},
      {"dailySpinBtn", "dailySpin", "SPIN", "Today's free spin", palette::Red, [&ui] { ui.DailySpinActive(); }},
      {"earnCoinsBtn", "earnCoins", "COINS", "Watch a video for coins", palette::Green, [&ui] { ui.EarnEasyCoins(); }},
      {"moreGamesBtn", "moreGames", "GAMES", "More games to play", palette::Blue, [&ui] { ui.MoreGameScreenOn(); }},
      {"rateBtn", "rate", "RATE", "Rate Skivo in the store", palette::Purple, [&ui] { ui.RateUs(); }},
  };
  auto& icons = node(w, main, "IconRow", anchor::Bottom, {0, -214}, {680, 104});
  auto& iconRow = icons.add<RowLayout>();
  iconRow.spacing = 28;
  for (const Entry& e : row) {
    auto& b = iconButton(w, icons, e.name, anchor::Center, {0, 0}, 104, e.color, e.icon, e.fn);
    label(node(w, b, "Caption", anchor::Bottom, {0, 36}, {128, 30}), e.caption, 22).shrinkToFit = true;
    b.get<Button>()->tooltip = e.tooltip;
    if (std::string(e.name) == "dailySpinBtn") ui.dailySpinBtn = b.ref();
  }
  iconRow.arrange();  // placed before the first frame's presses
}

// Builds the card shown after a crash or the end of a run. The plain score and the best score are
// two texts in one place, and the continue offer is a separate part that starts hidden, so the
// same panel serves each outcome.
void buildGameOverPanel(World& w, GameObject& canvas, game::UIManager& ui) {
  auto& box = modalCard(w, canvas, "gameOverPanel", {600, 640}, "GAME OVER");
  // Raised by 100, since canvas y grows downward, which leaves more room for the continue button
  // below the card.
  box.get<RectTransform>()->anchoredPosition = {0, -100};
  // modalCard returns the inner card; its parent is the whole panel. UIManager gets the parent,
  // because hiding the card alone would leave the rest of the panel on screen.
  auto& panel = *box.parent();
  ui.gameOverPanel = panel.ref();

  auto& scoreCaption = node(w, box, "ScoreCaption", anchor::Top, {0, 132}, {500, 50});
  label(scoreCaption, "SCORE", 34, palette::Ink, false);
  auto& goScore = node(w, box, "goScoreText", anchor::Top, {0, 180}, {500, 110});
  ui.goScoreText = Ref<Text>(&label(goScore, "0", 96, palette::Blue));
  ui.goScoreText->shrinkToFit = true;
  // Has the same place and size as goScoreText, so showing both would draw one number over the
  // other. This one starts hidden, and its caption, being its child, comes and goes with it.
  auto& goBest = node(w, box, "goHighScoreText", anchor::Top, {0, 180}, {500, 110});
  ui.goHighScoreText = Ref<Text>(&label(goBest, "0", 96, palette::Gold));
  ui.goHighScoreText->shrinkToFit = true;
  auto& crown = node(w, goBest, "NewBestCaption", anchor::Bottom, {0, 42}, {420, 40});
  label(crown, "NEW BEST SCORE!", 32, palette::Red, false);
  goBest.setActive(false);

  // The coins of the run and, beside them, the share button.
  auto& coins = node(w, box, "Coins", anchor::Top, {-120, 372}, {300, 64});
  auto& coinIcon = node(w, coins, "CoinIcon", anchor::Left, {70, 0}, {56, 56});
  picture(coinIcon, "Sprite/Slicing/coinSmall");
  auto& coinValue = node(w, coins, "goCoinText", anchor::Left, {140, 0}, {160, 60});
  coinValue.get<RectTransform>()->pivot = {0, 0.5f};
  auto& ct = label(coinValue, "0", 44, palette::Ink, false);
  ct.align = TextAlign::Left;
  ct.shrinkToFit = true;
  ui.goCoinText = Ref<Text>(&ct);
  // Made without a handler; wireShareButton below receives the button together with both score
  // texts, so it has to run after those texts are set.
  auto& share = textButton(w, box, "shareBtn", anchor::Top, {150, 362}, {200, 84}, "Sprite/UI/buttonBlue", "SHARE",
                           nullptr);
  // Lays the caption out again to make room for the icon added next. The 84 is the button's height
  // from the call above, so the two must change together; 84 * 0.16 is about 13.4. The lookup
  // relies on textButton naming its text "Caption".
  share.findChild("Caption")->get<RectTransform>()->stretch(56, 4, 12, 84 * 0.16f);
  picture(node(w, share, "ShareIcon", anchor::Left, {14, -6}, {46, 46}), "Sprite/Slicing/share");
  wireShareButton(share, share_values::kEndlessText, ui.goScoreText, ui.goHighScoreText);

  // The offer hangs under the card, so the card reads complete without it.
  auto& cont = textButton(w, box, "gameOverContinue", anchor::Bottom, {0, 44}, {470, 116}, "Sprite/UI/buttonOrange",
                          "CONTINUE", [&ui] { ui.BtnWithCallBack("ForContinue"); });
  // Hangs the button from its top edge, 44 below the card, so it reaches from 44 to 160 under it.
  cont.get<RectTransform>()->pivot = {0.5f, 0};
  auto& video = node(w, cont, "VideoIcon", anchor::Left, {52, -8}, {64, 64});
  picture(video, "Sprite/Slicing/video");
  ui.gameOverContinue = cont.ref();
  cont.setActive(false);

  // The string tells UIManager which action to take. The run panel's home button passes the same
  // one, so a change to its spelling has to be made in both places.
  iconButton(w, box, "goHomeBtn", anchor::Bottom, {-170, -40}, 110, palette::Orange, "home",
             [&ui] { ui.BtnWithCallBack("GoToHome"); });
  // Retry is the panel's main control, so the gamepad button that starts and pauses a run also
  // starts the next one.
  mainControl(iconButton(w, box, "retryBtn", anchor::Bottom, {0, -40}, 130, palette::Green, "retry",
                         [&ui] { ui.BtnWithCallBack("Retry"); }));
  auto& forCoin = iconButton(w, box, "forCoinBtn", anchor::Bottom, {170, -40}, 110, palette::Gold, "earnCoins",
                             [&ui] { ui.BtnWithCallBack("ForCoin"); });
  // What the video pays, on a badge at the button's shoulder.
  auto& plus = node(w, forCoin, "Plus50", anchor::TopRight, {26, -14}, {86, 44});
  auto& badge = card(plus, palette::Red, 22, false);
  badge.outlineColor = Color(1, 1, 1, 0.95f);
  badge.outlineWidth = 3;
  badge.raycastTarget = false;
  // Built from the same constant that buildAdsManager gives the ad manager, so the badge follows
  // the configured payout: 50 reads "+50". The node's name is fixed and does not follow it.
  std::string caption = std::to_string(values::kCoinsForVideo);
  caption.insert(caption.begin(), '+');  // not "+" + ...: that trips a false overlap warning of GCC 12
  label(fill(w, plus, "Caption", 4), caption, 28).shrinkToFit = true;

  panel.add<game::EnableGameOver>();
  panel.setActive(false);
}

// Both switches come from one helper, which returns the icon's image so that UIManager can swap
// the picture when the setting changes.
void buildSettings(World& w, GameObject& canvas, game::UIManager& ui) {
  auto& box = modalCard(w, canvas, "settingScreen", {560, 520}, "SETTINGS");
  auto& screen = *box.parent();
  ui.settingScreen = screen.ref();

  // A switch: a round button with a caption under it; its icon, named after the
  // field that keeps it, shows the stored state.
  auto toggle = [&](const std::string& name, float x, Color color, const std::string& icon, const std::string& caption,
                    std::function<void()> onClick) {
    auto& b = iconButton(w, box, name, anchor::Center, {x, 10}, 150, color, icon, std::move(onClick));
    // Child 0 is the icon iconButton made. The caption is added after it, so the index still holds
    // when the image is fetched below. The new name matches the UIManager field, for example
    // "musicBtnImg".
    b.child(0)->name = name + "Img";
    label(node(w, b, "Caption", anchor::Bottom, {0, 44}, {220, 44}), caption, 32, palette::Ink, false);
    return refOf<Image>(*b.child(0));
  };
  ui.musicBtnImg = toggle("musicBtn", -120, palette::Blue, "musicOn", "MUSIC", [&ui] { ui.MusicHandle(); });
  ui.vibrateBtnImg = toggle("vibrateBtn", 120, palette::Green, "vibrateOn", "VIBRATION", [&ui] { ui.VibrateHandle(); });

  iconButton(w, box, "closeSettingsBtn", anchor::TopRight, {10, -10}, 84, palette::Red, "close",
             [&ui] { game::setShown(ui.settingScreen, false); });
  screen.setActive(false);
}

void buildExitDialog(World& w, GameObject& canvas, game::UIManager& ui) {
  auto& box = modalCard(w, canvas, "exitScreen", {560, 420}, "EXIT");
  auto& screen = *box.parent();
  ui.exitScreen = screen.ref();
  label(node(w, box, "Question", anchor::Top, {0, 118}, {500, 80}), "Leave the game?", 50, palette::Ink, false);
  label(node(w, box, "Note", anchor::Top, {0, 198}, {500, 50}), "Your best score is saved.", 30, Color::hex(0x6B7080),
        false);
  // NO is the main control, so a gamepad press made by habit keeps the player in the game.
  mainControl(textButton(w, box, "exitNoBtn", anchor::Bottom, {-128, -50}, {220, 100}, "Sprite/UI/button", "NO",
                         [&ui] { ui.ExitNo(); }));
  textButton(w, box, "exitYesBtn", anchor::Bottom, {128, -50}, {220, 100}, "Sprite/UI/buttonOrange", "YES",
             [&ui] { ui.ExitYes(); });
  screen.setActive(false);
}

}  // namespace

// Creates the canvas, gives UIManager its tuning values and then lets each builder add its panel
// and store references in it. The builders run in drawing order, since a later sibling covers an
// earlier one: dialogs come after the screens they open over, and the input blocker comes last.
void buildEndlessUi(World& w, const EndlessWorld&) {
  auto& canvas = w.create("Canvas");
  canvas.add<Canvas>(0);
  canvas.add<RectTransform>().stretch(0, 0, 0, 0);
  // The button handlers made by the builders capture this component by plain reference. That holds
  // because it sits on the canvas, above the buttons in the tree; moving it to an object that goes
  // away sooner would leave them dangling.
  auto& ui = canvas.add<game::UIManager>();
  ui.carCount = values::kCarCount;
  ui.speedUpScore = values::kSpeedUpScore;
  ui.speedUpSpeed = values::kSpeedUpSpeed;
  ui.obstacleDelays = values::kObstacleDelays;
  ui.firstObstacleDelay = values::kFirstObstacleDelay;
  ui.obstacleDelayAfterPause = values::kObstacleDelayAfterPause;
  ui.continueMinScore = values::kContinueMinScore;
  ui.appId = values::kAppId;
  ui.highScorePartical = Resources::get().templ("Prefab/HighScoreParticle");
  ui.bgPartical = Resources::get().templ("Prefab/BgParticle");

  buildRunPanel(w, canvas, ui);
  buildHomeScreen(w, canvas, ui);
  buildGameOverPanel(w, canvas, ui);
  buildSettings(w, canvas, ui);
  buildExitDialog(w, canvas, ui);
  auto& blocker = fill(w, canvas, "noClickPanel");
  // Too faint to notice, yet it gives the panel an image over the whole canvas that can catch
  // presses meant for the buttons beneath.
  blocker.add<Image>(Color(0, 0, 0, 0.01f));
  ui.noClickPanel = blocker.ref();
  // Starts off, because while active it would block the home screen.
  blocker.setActive(false);
}

// Registers a large centred digit, 80 units above the middle. It is built with no parent, so its
// place makes sense only once it hangs under a canvas; "3" is just its first text.
void registerCountdownTemplate() {
  Resources::get().registerTemplate("Prefab/CountDownText", [](World& w) {
    auto& o = w.create("CountDownText");
    o.add<RectTransform>().place(anchor::Center, {0, -80}, {400, 320});
    label(o, "3", 260, palette::Gold);
    return &o;
  });
}

}  // namespace content
