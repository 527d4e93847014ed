"""The start-up scenes, the main menu with its three screens, the results screen
and the credits."""

import vehicles
from brk import (obj, comp, color, visual, box, canvas, panel, label, button, binding, rect)

SKY = "#8fb8de"

# Ad identifiers of the local ad network; a real build would put its own here.
ADS = dict(aSAdmobAppID="brakenridge-app", aSAdmobBannerID="banner-main", aSAdmobBannerID02="banner-second",
           aSAdmobRectangleBannerID="banner-rectangle", aSAdmobInterstitialID="interstitial",
           aSAdmobRewardedID="rewarded", aSVorlaAdsID="brakenridge-game")


def sun(rot=(50, -30, 0), intensity=1.1):
    return obj("Sun", rot=list(rot), comps=[comp("Light", lightType="Directional", intensity=intensity,
                                                 color=color("#fff4e0"), shadows=True)])


def ground(name, size, col, pos=(0, -0.5, 0)):
    return box(name, pos, [size, 1, size], col)


def dialog(name, id, title, body, buttons, width=640, height=300, active=False):
    kids = [label(name + " Title", title, pos=(0, height / 2 - 50), size=(width - 40, 50), font=34),
            label(name + " Text", body, pos=(0, 20), size=(width - 60, 90), font=22, col="#dfe6ef")]
    kids.extend(buttons)
    return obj(name, obj(name + " Box", *kids, comps=[rect(size=(width, height)),
                                                     comp("Image", color=color("#1c2533", 0.97))]),
               id=id, active=active,
               comps=[rect((0, 0), anchor_max=(1, 1), size=(0, 0)), comp("Image", color=color("#000000", 0.55))])


def loading_panel(id="loading"):
    return panel("Loading", label("Loading Text", "Loading...", font=40), id=id, col="#0b0f16", alpha=0.96,
                 active=False)


def ads_trigger(id="adsTrigger"):
    return obj("Ads Trigger", id=id, comps=[comp("AdsCalling"), comp("CoinRewardOffer")])


# --- Consent (build index 0) ----------------------------------------------------------

def consent():
    sequences = [
        # 0: an interstitial, falling over to the secondary video; the first request is let through.
        {"adSequence": ["ADMOBINTERSTITIAL", "VORLAADS"], "failOver": "VORLAADS", "skipFirst": True},
        # 1: the primary rewarded video, else the secondary one.
        {"adSequence": ["ADMOBREWARDEDVIDEO"], "failOver": "VORLAADSREWARDEDVIDEO", "skipFirst": False},
        # 2: a plain secondary video, else an interstitial.
        {"adSequence": ["VORLAADS"], "failOver": "ADMOBINTERSTITIAL", "skipFirst": False},
        # 3: the secondary rewarded video, else the primary one.
        {"adSequence": ["VORLAADSREWARDEDVIDEO"], "failOver": "ADMOBREWARDEDVIDEO", "skipFirst": False},
    ]
    mediator = comp("AdManager", adSequences=sequences, admobBanner=True, admobBannerSize="Banner",
                    admobBannerPosition="Bottom", admobBannerSize02="Banner", admobBannerPosition02="Top",
                    admobBannerRectanglePosition="BottomLeft", **ADS)
    body = ("We and our ad partners would like to show you ads picked for you. You can say no: "
            "you will still see ads, just not personalised ones. You can read how we use data "
            "in our privacy policy.")
    buttons = [
        button("Accept", "Accept", [binding("consent", "GDPRScript", "AcceptGdprButton")], pos=(-150, -95),
               col="#2e9e4f"),
        button("Reject", "No, thanks", [binding("consent", "GDPRScript", "RejectGdprButton")], pos=(150, -95),
               col="#5a6577"),
        button("Privacy Policy", "Privacy policy", [binding("consent", "GDPRScript", "PrivacyLink")],
               pos=(0, -165), size=(260, 44), col="#1c2533", text_col="#8fc3ff", font=20),
    ]
    return {
        "render": {"fog": False, "ambientColor": color("#505a6a")},
        "objects": [
            obj("Camera", id="camera", tag="MainCamera", pos=[0, 2.2, -7], rot=[8, 0, 0],
                comps=[comp("Camera", fieldOfView=55, clearColor=color("#1b2330")), comp("AudioListener"),
                       comp("lerpcamera", **{"from": "viewFrom", "to": "viewTo", "speed": 0.05})]),
            obj("View From", id="viewFrom", rot=[8, -12, 0]),
            obj("View To", id="viewTo", rot=[12, 12, 0]),
            sun(),
            ground("Ground", 80, "#3c4a3a"),
            obj("Showcase", vehicles.model(3), pos=[0, 0, 0], rot=[0, 200, 0]),
            obj("Ads", comps=[mediator]),
            obj("Consent", id="consent", comps=[comp("GDPRScript", PrivacyPenal="privacyPanel")]),
            canvas("Canvas", dialog("Privacy Panel", "privacyPanel", "Your privacy", body, buttons, width=760,
                                    height=420, active=True)),
        ],
    }


# --- Splash (build index 1) ----------------------------------------------------------------

def splash():
    return {
        "render": {"fog": True, "fogColor": color(SKY), "fogMode": "Linear", "fogStart": 30, "fogEnd": 120,
                   "ambientColor": color("#5a6470")},
        "objects": [
            obj("Orbit Camera", tag="MainCamera", pos=[0, 2.5, -9], rot=[12, 0, 0],
                comps=[comp("Camera", fieldOfView=50, clearColor=color(SKY)), comp("AudioListener"),
                       comp("MouseOrbitScript", target="showcase", distance=8, lerpSpeed=4)]),
            sun(),
            ground("Ground", 200, "#4d6b3c"),
            obj("Showcase", vehicles.model(5), id="showcase", pos=[0, 0.6, 0]),
            obj("Splash", comps=[comp("SplashController")]),
            canvas("Canvas",
                label("Title", "BRAKENRIDGE", pos=(0, 230), size=(900, 110), font=84),
                label("Subtitle", "a stunt-driving game by Quillmoor", pos=(0, 165), size=(700, 40), font=26,
                      col="#e8eef6"),
                label("Hint", "drag to look around", pos=(0, -300), size=(500, 30), font=18, col="#dfe6ef"),
                obj("Drag Area", comps=[rect((0, 0), anchor_max=(1, 1), size=(0, 0)),
                                        comp("Image", color=color("#000000", 0.0)), comp("EventTrigger")])),
        ],
    }


# --- Main Menu: the main menu, the garage, the level and mode selection ------------------

MENU_VIEW = [-0.11, 0.06, -4.58]  # the menu camera's viewpoint behind the main menu
GARAGE_VIEW = [-0.08, 1.24, -3.13]


def _level_button(n, x):
    # The lock image is the button's first child, so it is drawn first: a strip
    # along the bottom, clear of the number and the word drawn after it.
    lock = obj("Lock " + str(n), label("Lock Text " + str(n), "LOCKED", size=(170, 28), font=18, col="#ffcc55"),
               comps=[rect(pos=(0, -44), size=(170, 32)),
                      comp("Image", color=color("#0b1626", 0.85), raycastTarget=False)])
    return obj("Level " + str(n), lock, label("Level Number " + str(n), str(n), pos=(0, 16), size=(150, 64), font=52),
               label("Level Word " + str(n), "LEVEL", pos=(0, -18), size=(150, 22), font=15, col="#dfe6ef"),
               id="level" + str(n),
               comps=[rect(pos=(x, 0), size=(170, 120)), comp("Image", color=color("#2f7de1")),
                      comp("Button", onClick=[binding("levels", "Levelselection", "LoadLevel", str(n))])])


def _level_page(name, id, first, active):
    xs = [-400, -200, 0, 200, 400]
    buttons = [_level_button(first + i, x) for i, x in enumerate(xs)]
    centre = obj(name + " Centre", id=id + "Centre", comps=[rect(pos=(0, 0), size=(10, 10))])
    content = obj(name + " Row", *buttons, id=id + "Row", comps=[rect(size=(1000, 140))])
    return obj(name, obj(name + " Viewport", content, centre, id=id + "Viewport",
                         comps=[rect(pos=(0, 20), size=(1000, 160)), comp("Image", color=color("#000000", 0.0)),
                                comp("ScrollView", content=id + "Row", viewport=id + "Viewport", horizontal=True,
                                     vertical=False),
                                comp("ScrollRectSnap", panel=id + "Row", btn=["level" + str(first + i) for i in range(5)],
                                     center=id + "Centre", width=1.15, Height=1.15, speed=8)]),
               id=id, active=active, comps=[rect((0, 0), anchor_max=(1, 1), size=(0, 0))])


def main_menu():
    models = []
    for n in range(1, 7):
        m = vehicles.model(n)
        m["id"] = "car%d" % n
        m["position"] = [0, -0.55, 0]
        if n > 1:
            m["active"] = False
        models.append(m)
    plates = []
    for n, car in enumerate(vehicles.LINEUP, start=1):
        stats = "%d kW   top %d km/h   %s drive" % (car["power"], car["topSpeed"], car["drive"].lower())
        plates.append(obj("Plate %d" % n, label("Plate Name %d" % n, car["name"], pos=(0, 16), size=(520, 44),
                                                font=36),
                          label("Plate Stats %d" % n, stats, pos=(0, -22), size=(520, 28), font=18, col="#cfd9e6"),
                          id="plate%d" % n, active=(n == 1), comps=[rect(pos=(0, 250), size=(520, 80))]))
    prices = vehicles.PRICES

    menu_panel = obj(
        "Main Menu Panel",
        label("Title", "BRAKENRIDGE", pos=(0, 250), size=(900, 100), font=78),
        label("Tagline", "ten stunt courses against the clock", pos=(0, 190), size=(700, 36), font=24,
              col="#e8eef6"),
        button("Play", "PLAY", [binding("menu", "MainMenu", "Play"), binding("adsTrigger", "AdsCalling", "Banner")],
               pos=(0, -60), size=(300, 80), font=40, col="#2e9e4f"),
        button("Rate", "Rate us", [binding("menu", "MainMenu", "RateUsLink")], pos=(-230, -170), size=(200, 56)),
        button("More Games", "More games", [binding("menu", "MainMenu", "MoreAppsButton")], pos=(0, -170),
               size=(200, 56)),
        button("Credits", "Credits", [binding("creditsLink", "SceneSwitch", "Load")], pos=(230, -170),
               size=(200, 56)),
        label("Quit Hint", "Esc: quit", pos=(0, -310), size=(300, 30), font=18, col="#dfe6ef"),
        id="menuPanel")

    rate_dialog = dialog("Rate Dialog", "rateDialog", "Enjoying Brakenridge?",
                         "A rating in the store helps a small studio a lot.",
                         [button("Rate Now", "Rate now", [binding("menu", "MainMenu", "RateUsButton")], pos=(-140, -90),
                                 col="#2e9e4f"),
                          button("Later", "Later", [binding("menu", "MainMenu", "laterDialogButton")], pos=(140, -90),
                                 col="#5a6577")])
    exit_dialog = dialog("Exit Dialog", "exitDialog", "Quit?", "Leave the game now?",
                         [button("Quit Yes", "Quit", [binding("menu", "MainMenu", "ExitDialogYesButton")],
                                 pos=(-140, -90), col="#c0392b"),
                          button("Quit No", "Stay", [binding("menu", "MainMenu", "ExitDialogNoButton")], pos=(140, -90),
                                 col="#2e9e4f")])

    garage_panel = obj(
        "Garage Panel",
        *plates,
        label("Balance Caption", "COINS", pos=(-520, 320), size=(200, 26), font=18, col="#ffd866"),
        label("Balance", "0", id="balance", pos=(-520, 285), size=(240, 44), font=36, col="#ffd866"),
        label("Price Caption", "PRICE", pos=(0, -150), size=(200, 26), font=18, col="#dfe6ef"),
        label("Price", "FREE", id="price", pos=(0, -185), size=(240, 44), font=34),
        button("Left", "<", [binding("garage", "VehicleSelection", "LeftFun")], id="left", pos=(-450, 0),
               size=(90, 120), font=60, active=False),
        button("Right", ">", [binding("garage", "VehicleSelection", "RightFun")], id="right", pos=(450, 0),
               size=(90, 120), font=60),
        obj("Locked", label("Locked Text", "LOCKED", size=(260, 60), font=44, col="#ffcc55"), id="lock",
            active=False, comps=[rect(pos=(0, 150), size=(280, 70)), comp("Image", color=color("#000000", 0.55),
                                                                           raycastTarget=False)]),
        button("Buy", "BUY", [binding("garage", "VehicleSelection", "NextBtnFun")], id="buy", pos=(0, -260),
               size=(260, 70), font=34, col="#e0a020", active=False),
        button("Drive", "DRIVE", [binding("garage", "VehicleSelection", "NextBtnFun")], pos=(420, -280),
               size=(240, 70), font=34, col="#2e9e4f"),
        button("Garage Back", "Back", [binding("garage", "VehicleSelection", "BackButtonFun")], pos=(-500, -280),
               size=(180, 60)),
        button("Free Coins", "+100 coins (video)",
               [binding("adsTrigger", "CoinRewardOffer", "ChooseCoinReward"),
                binding("adsTrigger", "AdsCalling", "VorlaRewarded"),
                binding("garage", "VehicleSelection", "freecoin")],
               pos=(-450, 220), size=(300, 56), font=20, col="#7b2cbf"),
        dialog("Unlock Dialog", "unlockDialog", "Buy this vehicle?", "The price is taken from your coins.",
               [button("Unlock Yes", "Buy", [binding("garage", "VehicleSelection", "UnlockYesFun")], pos=(-140, -90),
                       col="#2e9e4f"),
                button("Unlock No", "Not now", [binding("garage", "VehicleSelection", "UnlockNoBtn")], pos=(140, -90),
                       col="#5a6577")]),
        dialog("Not Enough Coins", "cashPanel", "Not enough coins",
               "Finish more levels, or watch a video for free coins.",
               [button("Cash OK", "OK", [binding("garage", "VehicleSelection", "CashOKBtnFun")], pos=(0, -90))]),
        dialog("Reward Panel", "rewardPanel", "Free coins",
               "Watch the video to the end: 100 coins are added to your balance.",
               [button("Reward OK", "OK", [binding("garage", "VehicleSelection", "rewardBtnFun")], pos=(0, -90))]),
        id="garagePanel", active=False)

    mode_panel = obj(
        "Mode Panel",
        label("Mode Title", "CHOOSE A MODE", pos=(0, 230), size=(700, 70), font=52),
        button("Level Mode", "LEVELS", [binding("levels", "Levelselection", "levelSelect")], pos=(-200, 0),
               size=(300, 120), font=40, col="#2f7de1"),
        button("Free Mode", "FREE DRIVE", [binding("levels", "Levelselection", "freemode")], pos=(200, 0),
               size=(300, 120), font=36, col="#e07b20"),
        button("Mode Back", "Back", [binding("levels", "Levelselection", "BackButton")], pos=(-500, -280),
               size=(180, 60)),
        id="modePanel", active=False)

    level_panel = obj(
        "Level Panel",
        label("Level Title", "CHOOSE A LEVEL", pos=(0, 250), size=(700, 70), font=52),
        label("Level Hint", "drag the row; locked levels open one at a time", pos=(0, 195), size=(800, 30),
              font=18, col="#dfe6ef"),
        _level_page("Levels 1 to 5", "page1", 1, True),
        _level_page("Levels 6 to 10", "page2", 6, False),
        button("Next Page", "Levels 6-10 >", [binding("levels", "Levelselection", "Next")], id="nextPage",
               pos=(420, -200), size=(240, 56)),
        button("Previous Page", "< Levels 1-5", [binding("levels", "Levelselection", "Previous")], id="prevPage",
               pos=(-420, -200), size=(240, 56), active=False),
        button("Level Back", "Back", [binding("levels", "Levelselection", "Backtomode")], pos=(-500, -280),
               size=(180, 60)),
        dialog("Lock Dialog", "lockDialog", "Locked", "Finish the level before it to open this one.",
               [button("Lock OK", "OK", [binding("levels", "Levelselection", "OkButtonClick")], id="lockOk",
                       pos=(-200, -90), size=(160, 56)),
                button("Unlock Level", "Open it (video)", [binding("levels", "Levelselection", "unlocklevelbutton"),
                                                           binding("adsTrigger", "AdsCalling", "VorlaAd")],
                       pos=(0, -90), size=(200, 56), font=20, col="#7b2cbf"),
                button("Lock No", "Back", [binding("levels", "Levelselection", "no")], pos=(200, -90),
                       size=(160, 56), col="#5a6577")]),
        id="levelPanel", active=False)

    return {
        "render": {"fog": True, "fogColor": color("#20242c"), "fogMode": "Linear", "fogStart": 12, "fogEnd": 45,
                   "ambientColor": color("#4a505c")},
        "objects": [
            obj("Menu Camera", id="camera", tag="MainCamera", pos=MENU_VIEW,
                comps=[comp("Camera", fieldOfView=42, clearColor=color("#20242c")), comp("AudioListener"),
                       comp("SmoothCameraFollow", target="cars", offset=MENU_VIEW, smoothSpeed=0.08)]),
            sun((45, 30, 0), 1.0),
            obj("Spot", pos=[0, 4, -2], rot=[60, 0, 0],
                comps=[comp("Light", lightType="Spot", intensity=1.2, range=12, spotAngle=50)]),
            # The show models at half size: the menu camera's two viewpoints sit
            # within five metres of them.
            obj("Turntable", pos=[0, -0.31, 0], scale=[2.1, 0.06, 2.1],
                comps=visual("cylinder", "#2b2f38")),
            ground("Showroom Floor", 60, "#15181e", pos=(0, -1.2, 0)),
            obj("Cars", *models, id="cars", scale=[0.5, 0.5, 0.5], comps=[comp("RotateAround", rotationSpeed=14)]),
            obj("Main Menu", id="menu",
                comps=[comp("MainMenu", Loading="loading", VehicleSelction="garagePanel", MainMenupanel="menuPanel",
                            vehicleselectionscript="garage", mainmenuscript="menu", cars="cars", click="click",
                            exitdialoge="exitDialog", RateUsDialog="rateDialog", lerp="camera"),
                       comp("AudioSource")]),
            obj("Garage", id="garage", active=False,
                comps=[comp("VehicleSelection", click="click", SettingsClick="level_click", totalEarningTxt="balance",
                            vehiclepricetxt="price", lockedImage="lock", activeObjectIdx=0, rightButton="right",
                            leftButton="left", vehicleList=["car%d" % n for n in range(1, 7)],
                            vehicles=["plate%d" % n for n in range(1, 7)], vehicleprice=prices,
                            Vehicle2Price=prices[1], Vehicle3Price=prices[2], Vehicle4Price=prices[3],
                            Vehicle5Price=prices[4], Vehicle6Price=prices[5], unlockDialog="unlockDialog",
                            insuficientCash="cashPanel", vehcicleselectionPanel="garagePanel",
                            vehicleSelectionScript="garage", mainMenuPanel="menuPanel", mainMenuScript="menu",
                            modeSelect="modePanel", LevelSelectionScript="levels", loading="loading", buyBtn="buy",
                            rewardsucceded="rewardPanel", cars="cars", lerp="camera"),
                       comp("AudioSource")]),
            obj("Level Select", id="levels", active=False,
                comps=[comp("Levelselection", click="click", lvlclick="level_click",
                            levelButton=["level%d" % n for n in range(1, 11)], loading="loading",
                            lockDialog="lockDialog", lockDialogOkButton="lockOk", levelSelectionPanel="levelPanel",
                            modeSelect="modePanel", VSSScript="garage", VSPanel="garagePanel", vcam="camera",
                            vcars="cars", levelSelectionScript="levels", PreviousLevels="page1", NextLevels="page2",
                            buttons=["nextPage", "prevPage"]),
                       comp("AudioSource")]),
            ads_trigger(),
            obj("Credits Link", id="creditsLink", comps=[comp("SceneSwitch", sceneName="Credits")]),
            canvas("Canvas", menu_panel, garage_panel, mode_panel, level_panel, rate_dialog, exit_dialog,
                   loading_panel()),
        ],
    }


# --- Game Over: the results of every run --------------------------------------------------

def game_over():
    def outcome_panel(name, id, title, col, extra=()):
        return obj(name, label(name + " Title", title, pos=(0, 220), size=(900, 100), font=72, col=col), *extra,
                   id=id, active=False, comps=[rect((0, 0), anchor_max=(1, 1), size=(0, 0))])

    results_box = obj(
        "Results Box",
        label("Coins Caption", "COINS EARNED", pos=(-160, 60), size=(260, 30), font=20, col="#ffd866"),
        label("Coins", "0", id="earning", pos=(-160, 15), size=(260, 60), font=52, col="#ffd866"),
        label("Time Caption", "TIME LEFT", pos=(160, 60), size=(260, 30), font=20, col="#dfe6ef"),
        label("Time", " 0 Sec", id="time", pos=(160, 15), size=(260, 60), font=44),
        label("Balance", "", id="balance", pos=(0, -40), size=(400, 30), font=18, col="#cfd9e6", active=False),
        comps=[rect(pos=(0, 60), size=(640, 200)), comp("Image", color=color("#1c2533", 0.9))])

    buttons = [
        button("Restart", "Restart", [binding("results", "FinalGameOver", "Restart"),
                                      binding("adsTrigger", "AdsCalling", "IntertialADmob")],
               pos=(-260, -170), size=(220, 70), font=30),
        button("Menu", "Menu", [binding("results", "FinalGameOver", "mainMenu")], pos=(0, -170), size=(220, 70),
               font=30, col="#5a6577"),
        button("Next", "Next level", [binding("results", "FinalGameOver", "Next"),
                                      binding("adsTrigger", "AdsCalling", "IntertialADmob")], id="next",
               pos=(260, -170), size=(220, 70), font=30, col="#2e9e4f"),
        button("More Games", "More games", [binding("results", "FinalGameOver", "ad_complete")], pos=(-150, -270),
               size=(220, 50), font=20, col="#1c2533", text_col="#8fc3ff"),
        button("Developer Page", "Our other games", [binding("results", "FinalGameOver", "ad_fail")],
               pos=(150, -270), size=(220, 50), font=20, col="#1c2533", text_col="#8fc3ff"),
    ]
    rate = dialog("Rate Prompt", "ratePrompt", "Nice driving!", "Would you rate Brakenridge in the store?",
                  [button("Rate Now", "Rate now", [binding("results", "FinalGameOver", "rateusnow")], pos=(-140, -90),
                          col="#2e9e4f"),
                   button("Rate Later", "Later", [binding("results", "FinalGameOver", "rateuslater")],
                          pos=(140, -90), col="#5a6577")])
    return {
        "render": {"fog": True, "fogColor": color("#2a3140"), "fogMode": "Linear", "fogStart": 15, "fogEnd": 60,
                   "ambientColor": color("#505866")},
        "objects": [
            obj("Camera", tag="MainCamera", pos=[0, 2.5, -8],
                comps=[comp("Camera", fieldOfView=50, clearColor=color("#2a3140")), comp("AudioListener"),
                       comp("rotatecamera", target="podium", speedMod=0.6)]),
            sun((40, 20, 0)),
            ground("Ground", 80, "#262b33", pos=(0, -1, 0)),
            obj("Podium", id="podium", pos=[0, -0.5, 0], scale=[3, 1, 3], comps=visual("cylinder", "#c9a227")),
            obj("Trophy", pos=[0, 0.9, 0], scale=[0.6, 1.2, 0.6], comps=visual("cylinder", "#ffd84d",
                                                                               emission="#3a2c00")),
            obj("Results", id="results",
                comps=[comp("FinalGameOver", crash="crashPanel", timeUp="timeUpPanel",
                            levelComplete="completePanel", loading="loading", earningTxt="earning",
                            totalEarningTxt="balance", timeTxt="time", dialog="ratePrompt",
                            levelCompleteClip="level_complete", CrashClip="crash", click="click", next="next"),
                       comp("AudioSource")]),
            ads_trigger(),
            canvas("Canvas",
                   outcome_panel("Crash Panel", "crashPanel", "CRASHED", "#ff6b5e"),
                   outcome_panel("Time Up Panel", "timeUpPanel", "TIME UP", "#ffb347"),
                   outcome_panel("Complete Panel", "completePanel", "LEVEL COMPLETE", "#7be38f"),
                   results_box, *buttons, rate, loading_panel()),
        ],
    }


# --- Credits: back to the splash after a while ---------------------------------------------

def credits():
    lines = ["BRAKENRIDGE", "", "Design, code and courses: the Brakenridge team at Quillmoor",
             "Engine: our own, on SDL2, OpenGL, Bullet, OpenAL Soft, SQLite and Dear ImGui",
             "", "Thanks for playing."]
    labels = [label("Credit %d" % i, text, pos=(0, 200 - 60 * i), size=(1100, 50), font=40 if i == 0 else 24)
              for i, text in enumerate(lines) if text]
    return {
        "objects": [
            obj("Camera", tag="MainCamera", comps=[comp("Camera", clearColor=color("#10141c")),
                                                   comp("AudioListener")]),
            obj("Credits", id="credits", comps=[comp("SceenChange")]),
            canvas("Canvas", *labels,
                   button("Credits Back", "Back", [binding("credits", "SceenChange", "loadScene")], pos=(0, -280),
                          size=(200, 60))),
        ],
    }
