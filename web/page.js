// The page's side of the browser host (platform/browser_host.cpp): the canvas
// at the largest whole scale that fits, the mouse and keyboard as a queue of
// events, the beep, the browser's storage for the user's motifs, downloads,
// and the two file buttons. Loaded before the program, which finds all of it
// as Module.page.
//
// For tests, ?clock=HH:MM:SS stops the time of day there: the same screen
// and the same random motifs every run, as a headless run has them.
"use strict";

var Module = (function () {
  const Width = 640;
  const Height = 480;
  // Event numbers as the host reads them.
  const MoveEvent = 1, PressEvent = 2, ReleaseEvent = 3, KeyEvent = 4;
  const EnterEvent = 5, LeaveEvent = 6, ExposeEvent = 7;
  // Longer than the program's longest pause (a notice shown for a second):
  // a program that has shown nothing new for this long waits for the user.
  const QuietBeforeIdleMs = 1500;

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const image = context.createImageData(Width, Height);
  const status = document.getElementById("status");

  function say(text) {
    status.textContent = text;
  }

  // ---- Events, and waits that end at the next one ----

  const events = [];
  let wake = null;

  // A task that runs as soon as the browser has handled what is pending,
  // without the delay of a nested timer.
  const channel = new MessageChannel();
  const soon = [];
  channel.port1.onmessage = () => soon.shift()();

  function push(event) {
    events.push(event);
    if (wake) {
      wake();
    }
  }

  let sleeping = false;
  function waitEvent(ms) {
    sleeping = ms > 0;
    return new Promise((resolve) => {
      let timer = null;
      const done = () => {
        if (wake === done) {
          wake = null;
        }
        clearTimeout(timer);
        resolve();
      };
      if (events.length > 0) {
        soon.push(done);
        channel.port2.postMessage(0);
        return;
      }
      wake = done;
      if (ms > 0) {
        timer = setTimeout(done, ms);
      } else {
        soon.push(done);
        channel.port2.postMessage(0);
      }
    });
  }

  function toScreen(event) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.floor(((event.clientX - box.left) * Width) / box.width),
      y: Math.floor(((event.clientY - box.top) * Height) / box.height),
    };
  }

  // The browser numbers left, middle, right; the program left, right, middle.
  const ButtonOf = { 0: 0, 2: 1, 1: 2 };
  let held = 0;  // buttons pressed on the canvas and not yet let go

  canvas.addEventListener("mousemove", (event) => {
    push({ type: MoveEvent, ...toScreen(event) });
  });
  window.addEventListener("mousemove", (event) => {
    if (held !== 0 && event.target !== canvas) {
      push({ type: MoveEvent, ...toScreen(event) });
    }
  });
  canvas.addEventListener("mousedown", (event) => {
    event.preventDefault();
    canvas.focus();
    startSound();
    if (event.button in ButtonOf) {
      held |= 1 << event.button;
      push({ type: PressEvent, button: ButtonOf[event.button], ...toScreen(event) });
    }
  });
  window.addEventListener("mouseup", (event) => {
    if ((held & (1 << event.button)) !== 0) {
      held &= ~(1 << event.button);
      push({ type: ReleaseEvent, button: ButtonOf[event.button], ...toScreen(event) });
    }
  });
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  canvas.addEventListener("mouseenter", () => push({ type: EnterEvent }));
  canvas.addEventListener("mouseleave", () => push({ type: LeaveEvent }));

  // The keys go to the program (which names them as the PC keyboard did)
  // while the screen, or nothing else on the page, has the focus; on the
  // page's own controls, with the system's own modifier and for Tab (which
  // the program does not use) they do what they do on any page.
  document.addEventListener("keydown", (event) => {
    const onScreen = event.target === canvas || event.target === document.body;
    if (!onScreen || event.metaKey || event.key === "Tab") {
      return;
    }
    event.preventDefault();
    startSound();
    push({ type: KeyEvent, key: event.key, control: event.ctrlKey && !event.altKey });
  });

  // ---- The screen ----

  // The largest whole scale in the display's own pixels that leaves room for
  // the lines below.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const below = document.getElementById("below").offsetHeight + 8;
    const scale = Math.max(
      1,
      Math.floor(Math.min((innerWidth * ratio) / Width, ((innerHeight - below) * ratio) / Height)),
    );
    canvas.style.width = (Width * scale) / ratio + "px";
    canvas.style.height = (Height * scale) / ratio + "px";
    push({ type: ExposeEvent });
  }
  window.addEventListener("resize", fit);
  fit();

  const shown = new Uint8Array(Width * Height);  // the colour numbers last shown
  let firstFrameMs = null;
  let lastPresentMs = 0;
  function present(rgba, colours) {
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
    shown.set(colours);
    lastPresentMs = performance.now();
    if (firstFrameMs === null && colours.some((colour) => colour !== 0)) {
      firstFrameMs = lastPresentMs;  // the first that shows more than a black screen
    }
  }

  // ---- Clock and sound ----

  const fixedClock = /^(\d\d):(\d\d):(\d\d)$/.exec(new URLSearchParams(location.search).get("clock"));
  function msOfDay() {
    if (fixedClock) {
      return ((+fixedClock[1] * 60 + +fixedClock[2]) * 60 + +fixedClock[3]) * 1000;
    }
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
      now.getMilliseconds();
  }

  // Browsers let a page sound only after the user has done something.
  let audio = null;
  function startSound() {
    if (audio === null && window.AudioContext) {
      try {
        audio = new AudioContext();
      } catch (error) {
        audio = false;  // no sound here: silence
      }
    }
  }

  // The speaker: a square wave, heard for at least 10 ms.
  let oscillator = null;
  let startedAt = 0;
  function tone(hertz) {
    if (!audio) {
      return;
    }
    if (hertz === 0) {
      if (oscillator) {
        oscillator.stop(Math.max(audio.currentTime, startedAt + 0.01));
        oscillator = null;
      }
      return;
    }
    if (!oscillator) {
      oscillator = audio.createOscillator();
      oscillator.type = "square";
      const gain = audio.createGain();
      gain.gain.value = 0.05;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
      startedAt = audio.currentTime;
    }
    oscillator.frequency.value = hertz;
  }

  // ---- Files ----

  // The user's files by their path in the data folder ("MOTIF/A.MTF").
  const store = {
    opening: null,
    open() {
      if (!this.opening) {
        this.opening = new Promise((resolve, reject) => {
          const request = indexedDB.open("ornamenta", 1);
          request.onupgradeneeded = () => request.result.createObjectStore("files");
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
          request.onblocked = () => reject(new Error("the storage is blocked"));
        });
      }
      return this.opening;
    },
    async all() {
      const files = [];
      const db = await this.open();
      await new Promise((resolve, reject) => {
        const request = db.transaction("files").objectStore("files").openCursor();
        request.onsuccess = () => {
          const cursor = request.result;
          if (!cursor) {
            resolve();
            return;
          }
          files.push({ path: cursor.key, bytes: cursor.value });
          cursor.continue();
        };
        request.onerror = () => reject(request.error);
      });
      return files;
    },
    // Writes (bytes) or removes (null) one file, done when the browser has it.
    async change(path, bytes) {
      const db = await this.open();
      await new Promise((resolve, reject) => {
        const transaction = db.transaction("files", "readwrite");
        const files = transaction.objectStore("files");
        if (bytes === null) {
          files.delete(path);
        } else {
          files.put(bytes, path);
        }
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error);
      });
    },
    put(path, bytes) {
      return this.change(path, bytes);
    },
    remove(path) {
      return this.change(path, null);
    },
  };

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes]));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  let dataFolder = null;  // set by the program when it restores the kept files
  let largestFile = 0;    // the program's limit for a file it reads

  function megabytes(bytes) {
    return Math.ceil(bytes / 1048576) + " MB";
  }

  // Emscripten's file system (3.1.6) keeps a file that a rename replaces in
  // its table of names: once the new file is removed, the replaced one would
  // be found under the name again. It leaves the table here.
  function mendRename() {
    const FS = Module.FS;
    const rename = FS.rename;
    FS.rename = (from, to) => {
      let replaced = null;
      try {
        replaced = FS.lookupPath(to).node;
      } catch (error) {
        // nothing there to replace
      }
      rename.call(FS, from, to);
      if (replaced !== null && replaced !== FS.lookupPath(to).node) {
        FS.hashRemoveNode(replaced);
      }
    };
  }

  // The kept files go into the data folder. One larger than the program
  // reads (kept by an older page) would only slow every visit: it goes.
  async function restore(folder, limit) {
    dataFolder = folder;
    largestFile = limit;
    document.getElementById("add").disabled = false;
    document.getElementById("remove").disabled = false;
    let files = [];
    try {
      files = await store.all();
    } catch (error) {
      say("The motifs of earlier visits cannot be read: " + error.message);
    }
    for (const file of files) {
      const name = file.path.substring(file.path.lastIndexOf("/") + 1);
      if (file.bytes.length > limit) {
        await store.remove(file.path).catch(() => {});
        say(name + " was larger than " + megabytes(limit) + " and is no longer kept");
        continue;
      }
      try {
        const path = folder + "/" + file.path;
        Module.FS.mkdirTree(path.substring(0, path.lastIndexOf("/")), 0o755);
        Module.FS.writeFile(path, file.bytes);
      } catch (error) {
        console.warn("ORNAMENTA cannot restore " + file.path + ": " + error);
      }
    }
  }

  // Work the program does on the page's behalf at its next look at the
  // input, in order: ["picture"] or ["forget", PATH].
  const requests = [];
  function ask(...request) {
    requests.push(request);
    if (wake) {
      wake();
    }
  }

  function motifNames() {
    return Module.FS.readdir(dataFolder + "/MOTIF").filter((name) => name !== "." && name !== "..");
  }

  // The name already in the motif folder that the program would take for
  // name (it looks names up without regard to case), or undefined.
  function takenAs(name, names) {
    return names.find((other) => other.toLowerCase() === name.toLowerCase());
  }

  // NAME-2.mtf, NAME-3.mtf, ...: the first that no motif has.
  function freeName(name) {
    const names = motifNames();
    const stem = name.slice(0, -4);
    for (let n = 2; ; ++n) {
      const candidate = stem + "-" + n + name.slice(-4);
      if (!takenAs(candidate, names)) {
        return candidate;
      }
    }
  }

  const clash = document.getElementById("clash");
  // Resolves to "both", "replace" or "" (cancelled, also with Escape).
  function askAboutClash(name, taken) {
    document.getElementById("clash-text").textContent =
      "The motif folder already has " + taken + ". Keep both (the new one as " + freeName(name) +
      "), or replace " + taken + "?";
    clash.returnValue = "";
    clash.showModal();
    return new Promise((resolve) =>
      clash.addEventListener("close", () => resolve(clash.returnValue), { once: true }),
    );
  }

  // The name an added file takes in the motif folder, or "" to leave it out.
  async function nameForAdded(file) {
    if (!/\.mtf$/i.test(file.name) || file.name.includes("/")) {
      say(file.name + " is no motif file (NAME.mtf)");
      return "";
    }
    if (file.size > largestFile) {
      say(file.name + " is not added: it is larger than " + megabytes(largestFile) +
          ", more than the program reads");
      return "";
    }
    const taken = takenAs(file.name, motifNames());
    if (!taken) {
      return file.name;
    }
    const answer = await askAboutClash(file.name, taken);
    if (answer === "") {
      say(file.name + " is not added");
    }
    return { both: freeName(file.name), replace: taken }[answer] || "";
  }

  async function add(file) {
    const name = await nameForAdded(file);
    if (name === "") {
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    try {
      await store.put("MOTIF/" + name, bytes);
      Module.FS.writeFile(dataFolder + "/MOTIF/" + name, bytes);
      say(name + " added: \"load motif\" lists it");
    } catch (error) {
      say(name + " cannot be stored: " + error.message);
    }
  }

  const chooser = document.getElementById("motif-file");
  document.getElementById("add").addEventListener("click", () => chooser.click());
  chooser.addEventListener("change", async () => {
    for (const file of chooser.files) {
      await add(file);
    }
    chooser.value = "";
    canvas.focus();
  });

  // The motifs kept in this browser, each with a button that removes it.
  const kept = document.getElementById("kept");
  async function listKept() {
    const list = document.getElementById("kept-list");
    list.replaceChildren();
    let files = [];
    try {
      files = await store.all();
    } catch (error) {
      say("The motifs of this browser cannot be read: " + error.message);
    }
    for (const file of files.filter((file) => file.path.startsWith("MOTIF/"))) {
      const name = file.path.substring(6);
      const remove = document.createElement("button");
      remove.type = "button";
      remove.textContent = "Remove";
      remove.setAttribute("aria-label", "Remove " + name);
      remove.addEventListener("click", () => forget(file.path, name));
      const item = document.createElement("li");
      item.append(name + ", " + file.bytes.length.toLocaleString("en") + " bytes ", remove);
      list.append(item);
    }
    document.getElementById("kept-none").hidden = list.childElementCount > 0;
    document.getElementById("kept-close").focus();
  }

  async function forget(path, name) {
    let said = name + " is removed from this browser";
    try {
      await store.remove(path);
      ask("forget", path);
    } catch (error) {
      said = name + " cannot be removed: " + error.message;
    }
    await listKept();
    say(said);
  }

  document.getElementById("remove").addEventListener("click", async () => {
    await listKept();
    kept.showModal();
    document.getElementById("kept-close").focus();
  });

  document.getElementById("picture").addEventListener("click", () => {
    ask("picture");
    canvas.focus();
  });

  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }

  const page = {
    events,
    waitEvent,
    present,
    msOfDay,
    tone,
    store,
    download,
    restore,
    takeRequest: () => requests.shift(),
    // For tests: the colour numbers shown, when the first screen came, and
    // whether the program sits waiting with nothing new to show.
    shown,
    firstFrameMs: () => firstFrameMs,
    idle: () =>
      firstFrameMs !== null && sleeping && performance.now() - lastPresentMs >= QuietBeforeIdleMs,
  };

  return {
    page,
    canvas,
    preRun: [mendRename],
    printErr: (text) => console.warn(text),
    onExit: () => say("ORNAMENTA has ended. Reload the page to start it again."),
    onAbort: (what) => say("ORNAMENTA stopped: " + what),
  };
})();
