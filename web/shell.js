// The page around the game: checks for WebGL2, keeps the data folder in IndexedDB (read back before
// the game starts, written after every commit of the stored settings and when the page is hidden),
// lets only one tab write it, and on the first touch goes full screen and lets the sound start.
'use strict';
(function () {
  const message = document.getElementById('message');
  const noticeBox = document.getElementById('notice');
  const canvas = document.getElementById('canvas');
  const dataFolder = '/data';
  const noticesGiven = new Set();
  let keeping = false;       // the data folder lives in IndexedDB
  let syncing = false, syncAgain = false;

  function say(text) { message.textContent = text; message.hidden = false; }
  // A notice shows once a page, for a few seconds.
  function notice(text) {
    if (noticesGiven.has(text)) return;
    noticesGiven.add(text);
    console.log('notice: ' + text);
    noticeBox.textContent = text;
    noticeBox.hidden = false;
    setTimeout(() => { noticeBox.hidden = true; }, 8000);
  }
  const notKept = 'This browser keeps no saved data for the game (private mode or no space): ' +
                  'you can play, but your progress will not be kept.';

  const probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    say('This game draws with WebGL2, which this browser does not offer or has switched off. ' +
        'Open it in a current browser with hardware acceleration on.');
    return;
  }

  // Copies the data folder to IndexedDB; a write asked for during one runs after it.
  function sync() {
    if (!keeping) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) { keeping = false; notice(notKept); return; }
      if (syncAgain) { syncAgain = false; sync(); }
    });
  }
  window.addEventListener('pagehide', sync);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') sync(); });

  // One tab writes the saves: the first to hold the lock, for as long as it is open.
  function firstTab() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('commando-saves', { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;
      }).catch(() => resolve(true));
    });
  }

  // withSaves: the game reads and writes the data folder; keep: its changes go to IndexedDB.
  function run(withSaves, keep) {
    keeping = withSaves && keep;
    message.hidden = true;
    const args = withSaves ? ['--data-dir', dataFolder] : [];
    args.push('--width', String(window.innerWidth), '--height', String(window.innerHeight));
    Module.callMain(args);
  }

  function start() {
    firstTab().then((alone) => {
      // A second tab shows the progress saved, and keeps what is played in it to itself.
      if (!alone) notice('The game is open in another tab: this tab does not save. Close the other one to keep your progress here.');
      try {
        Module.FS.mkdir(dataFolder);
        Module.FS.mount(Module.IDBFS || window.IDBFS, {}, dataFolder);
      } catch (error) {
        if (alone) notice(notKept);
        run(false, false);
        return;
      }
      Module.FS.syncfs(true, (error) => {
        if (error && alone) notice(notKept);
        run(!error, alone);
      });
    });
  }

  // Browsers start sound and full screen only from a gesture: the first touch, click or key.
  function firstGesture() {
    for (const type of ['touchend', 'click', 'keydown']) window.removeEventListener(type, firstGesture, true);
    const page = document.documentElement;
    if (page.requestFullscreen && !document.fullscreenElement && matchMedia('(pointer: coarse)').matches) {
      page.requestFullscreen({ navigationUI: 'hide' })
        .then(() => (screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null))
        .catch(() => {});
    }
    resumeSound();
  }
  function resumeSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  }
  for (const type of ['touchend', 'click', 'keydown']) window.addEventListener(type, firstGesture, true);
  // A touch anywhere also wakes a sound that the browser stopped meanwhile (the page was hidden).
  window.addEventListener('touchend', resumeSound, true);
  window.addEventListener('resize', () => { window.scrollTo(0, 0); });

  window.Module = {
    canvas: canvas,
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    setStatus: (text) => { if (text) say(text); },
    onRuntimeInitialized: start,
    storeCommitted: sync,
    gameEnded: (status) => {
      sync();
      say(status === 0 ? 'The game has ended. Reload the page to play again.' : 'The game stopped (status ' + status + ').');
    },
  };
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    say('The browser took the graphics away from the game. Reload the page to go on.');
  });
  const script = document.createElement('script');
  script.src = 'commando_web.js';
  script.onerror = () => say('The game could not be loaded.');
  document.body.appendChild(script);
})();
