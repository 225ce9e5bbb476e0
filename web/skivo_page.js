// The page around the game's canvas: the command line from the page's
// address, the loading screen, the progress kept in the browser's own storage,
// one tab at a time on that progress, sound after the first gesture, and the
// runner's lines on the console. Loaded before skivo.js, which reads Module.
"use strict";

(function () {
  // The game's data folder, kept in IndexedDB; apart from its packed files (/skivo).
  const DATA_DIR = "/progress";
  const SCRIPT_FILE = "/skivo-script.txt";
  const LOCK = "skivo-progress";         // held by the one tab that plays on the progress
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const params = new URLSearchParams(location.search);

  function say(text) {
    if (status) status.textContent = text;
  }

  // The game will not start: the reason stays on the loading screen, without
  // a bar that looks as if it were still coming.
  function stopped(text) {
    say(text);
    document.getElementById("bar").style.visibility = "hidden";
  }

  // The address's options, named as on the command line without their dashes.
  // Each value is one argument of its own: nothing in it is read as another option.
  function commandLine() {
    const args = ["--data-dir", DATA_DIR];
    const valued = ["seed", "ads", "today", "promo-url"];
    for (const [name, value] of params) {
      if (valued.includes(name)) args.push("--" + name, value);
      else if (name === "offline" && value !== "0" && value !== "") args.push("--offline");
      else if (name !== "script" && name !== "renderer") console.warn("skivo: the page option " + name + " is not one the game knows");
    }
    if (params.has("script")) args.push("--script", SCRIPT_FILE);
    return args;
  }

  // A script comes from this page's own site only: it drives the game on the
  // player's own progress, which a link from elsewhere must not.
  async function fetchScript(FS) {
    const url = new URL(params.get("script"), location.href);
    if (url.origin !== location.origin) throw new Error("a script must come from " + location.origin);
    const reply = await fetch(url, {cache: "no-store"});
    if (!reply.ok) throw new Error("the script " + url.pathname + " answered " + reply.status);
    FS.writeFile(SCRIPT_FILE, new Uint8Array(await reply.arrayBuffer()));
  }

  // Another tab of the game may hold the progress: this one waits for it, so
  // that neither ever writes over what the other stored.
  function holdProgress() {
    if (!navigator.locks) return Promise.resolve();  // an old browser: one tab is trusted to be the only one
    return new Promise(function (granted) {
      const forever = new Promise(function () {});
      navigator.locks.request(LOCK, {ifAvailable: true}, function (lock) {
        if (lock) {
          granted();
          return forever;
        }
        say("Skivo is open in another tab. It goes on here as soon as that tab is closed.");
        document.title = "Skivo (open in another tab)";
        return navigator.locks.request(LOCK, function () {
          document.title = "Skivo";
          say("LOADING");
          granted();
          return forever;
        });
      });
    });
  }

  // Every write is handed to IndexedDB right after the frame that made it.
  function keepInBrowser(FS, IDBFS) {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    let syncing = false, again = false, queued = false;
    function store() {
      if (syncing) {
        again = true;
        return;
      }
      syncing = true;
      FS.syncfs(false, function (e) {
        syncing = false;
        if (e) console.warn("skivo: the browser did not take the progress: " + e);
        if (again) {
          again = false;
          store();
        }
      });
    }
    function changed() {
      if (queued) return;
      queued = true;
      queueMicrotask(function () {
        queued = false;
        store();
      });
    }
    // Only once the stored files are in: a store before that would take the
    // empty folder for the progress and wipe what IndexedDB holds.
    function watchWrites() {
      for (const name of ["write", "rename", "unlink", "truncate", "ftruncate", "mkdir", "rmdir"]) {
        const call = FS[name];
        FS[name] = function () {
          changed();
          return call.apply(this, arguments);
        };
      }
      addEventListener("pagehide", store);
      Module.skivoStore = store;
    }
    return new Promise(function (loaded, failed) {
      FS.syncfs(true, function (e) {
        if (e) return failed(new Error("the stored progress cannot be read: " + e));
        watchWrites();
        loaded();
      });
    });
  }

  // WebGL drawn by the CPU (a machine without a GPU): our own rasteriser does
  // that job several times faster, as on the desktop.
  function webglOnCpu() {
    try {
      const gl = document.createElement("canvas").getContext("webgl");
      if (!gl) return false;
      const info = gl.getExtension("WEBGL_debug_renderer_info");
      const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
      const lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
      return /SwiftShader|llvmpipe|softpipe|Software Rasterizer/i.test(name);
    } catch (e) {
      return false;
    }
  }

  function fail(e) {
    stopped("Skivo cannot start: " + e.message);
    console.error("skivo: " + e.message);
    document.title = "skivo exit 1";
  }

  // Browsers start sound only after the player's first touch, click or key.
  function soundContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  let played = false;
  function firstGesture() {
    played = true;
    const context = soundContext();
    if (context && context.state === "suspended" && !document.hidden) context.resume();
  }
  for (const type of ["pointerdown", "touchend", "mousedown", "keydown"])
    addEventListener(type, firstGesture, {capture: true, passive: true});
  // A hidden tab is silent; the game pauses its run in the same moment.
  document.addEventListener("visibilitychange", function () {
    const context = soundContext();
    if (!context) return;
    if (document.hidden) context.suspend();
    else if (played) context.resume();
  });

  // Keys the game reads never scroll the page or move the browser's focus.
  addEventListener("keydown", function (e) {
    if (["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", " ", "Tab", "Enter", "Escape"].includes(e.key))
      e.preventDefault();
  });
  // No pinch, double-tap zoom or long-press menu over the game.
  for (const type of ["gesturestart", "dblclick", "contextmenu"])
    addEventListener(type, function (e) { e.preventDefault(); });

  // Installed and offline: the worker keeps the game's files after the first visit.
  function keepOffline() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("service_worker.js").catch(function (e) {
      console.warn("skivo: no offline copy: " + e.message);
    });
  }

  const scripted = params.has("script");
  const problems = [];  // what the game said went wrong, apart from its log lines
  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: commandLine(),
    // Each line the game prints reaches the console as it is printed.
    print: function (line) { console.log("skivo: " + line); },
    printErr: function (line) {
      console.warn("skivo: " + line);
      if (line !== "" && !line.startsWith("[")) problems.push(line.replace(/^skivo: /, ""));
    },
    // The game ended before its frames began (a bad option in the address, a
    // script with a bad line): the page says why and the title has the code,
    // as the runner's exit code says it on the command line.
    onExit: function (code) {
      if (Module.skivoStore) Module.skivoStore();
      if (code !== 0) {
        const why = problems[0] || "it stopped with code " + code;
        stopped((code === 2 ? "This address's options are wrong: " : "Skivo cannot start: ") + why);
      }
      if (!document.title.startsWith("skivo exit ")) document.title = "skivo exit " + code;
    },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
    },
    monitorRunDependencies: function (left) {
      if (left === 0) fill.style.width = "100%";
    },
    preRun: [function () {
      // renderer=cpu: our rasteriser even where the browser has WebGL (benchmarks, pictures).
      if (params.get("renderer") === "cpu" || webglOnCpu()) ENV.SDL_RENDER_DRIVER = "software";
      Module.addRunDependency("skivo-page");
      const FS = Module.FS, IDBFS = FS.filesystems.IDBFS;
      holdProgress()
        .then(function () { return keepInBrowser(FS, IDBFS); })
        .then(function () { return scripted ? fetchScript(FS) : null; })
        .then(function () { Module.removeRunDependency("skivo-page"); })
        .catch(fail);
    }],
    // The splash is on the canvas: the loading screen goes, and only now does
    // the worker fetch its copy of the files, not while the game waits for them.
    skivoFirstFrame: function () {
      Module.skivoFirstFrameMs = performance.now();  // since the page was opened
      loading.classList.add("gone");
      setTimeout(function () { loading.style.display = "none"; }, 300);
      keepOffline();
    },
    skivoScriptEnded: function (code) {
      if (Module.skivoStore) Module.skivoStore();
    },
    // The player said yes to leaving: back to where the tab came from, or a fresh start.
    skivoLeaveGame: function () {
      if (Module.skivoStore) Module.skivoStore();
      if (history.length > 1 && document.referrer) history.back();
      else location.reload();
    },
    onAbort: function (what) { fail(new Error(String(what))); },
  };

})();
