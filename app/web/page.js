// The page's side of the game (linked in front of the program's own JavaScript): the command line
// from the page's address, saved progress on IndexedDB, flushed after each frame that wrote to it and
// on going to the background, sound once the first tap allows it, and reminders as the browser's
// notifications while the page is hidden.
(function () {
  // The address may ask for a level, the autopilot and such (index.html?level=1&autopilot); only
  // these flags, and each goes through the game's own command line checks.
  var allowed = ['level', 'car', 'autopilot', 'controls', 'offline', 'ads', 'scene', 'quit-after', 'max-fps',
                 'safe-inset'];
  var args = ['--data-dir', '/data', '--gles', '--windowed',
              '--size', Math.max(320, window.innerWidth) + 'x' + Math.max(240, window.innerHeight),
              // The promotion document comes from the page's own origin.
              '--config-url', location.origin + '/AdsetupXML.xml'];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (allowed.indexOf(key) < 0) return;
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  Module['arguments'] = args;
  Module['canvas'] = document.getElementById('canvas');
  Module['print'] = function (text) { console.log(text); };
  Module['printErr'] = function (text) { console.warn(text); };

  var dirty = false, syncing = false, again = false;
  function flush() {
    if (syncing) { again = true; return; }
    syncing = true;
    dirty = false;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('saved progress not written to the browser\'s storage: ' + err);
      if (again) { again = false; flush(); }
    });
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    // The renderer redraws only what changed on a still screen: the canvas must keep its pixels
    // from one frame to the next, which WebGL does only when asked.
    EGL.contextAttributes.preserveDrawingBuffer = true;
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    // A write anywhere under /data marks the storage for the flush after this frame.
    var write = FS.write;
    FS.write = function (stream) {
      if (stream && stream.path && stream.path.indexOf('/data/') === 0) dirty = true;
      return write.apply(this, arguments);
    };
    addRunDependency('saved-progress');
    FS.syncfs(true, function (err) {
      if (err) console.warn('saved progress not read from the browser\'s storage: ' + err);
      removeRunDependency('saved-progress');
    });
  });

  var reminders = null;
  Module['skywayAfterFrame'] = function () { if (dirty) flush(); };
  Module['skywayBackground'] = function (background) {
    if (background) {
      flush();
      // No frames run while hidden: due reminders are looked for on a timer instead.
      if (!reminders) reminders = setInterval(function () { Module['_skyway_deliver_reminders'](); }, 5000);
    } else if (reminders) {
      clearInterval(reminders);
      reminders = null;
    }
  };
  Module['skywayEnded'] = function (status) {
    flush();
    Module['skywayStatus'] = status;
  };
  Module['skywayReport'] = function () { return JSON.parse(UTF8ToString(Module['_skyway_report']())); };
  Module['skywayFrames'] = function () { return Module['_skyway_frames'](); };
  // Whether everything written so far is in the browser's storage.
  Module['skywayStored'] = function () { return !dirty && !syncing; };
  Module['skywayHit'] = function (x, y) { return UTF8ToString(Module['_skyway_hit'](x, y)); };
  Module['skywaySavedInt'] = function (key, fallback) {
    return ccall('skyway_saved_int', 'number', ['string', 'number'], [key, fallback]);
  };
  // Shown by the game's reminders (engine/services/Notifications) where the player allowed them.
  Module['skywayNotify'] = function (title, body) {
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return false;
    new Notification(title, { body: body });
    return true;
  };

  // The browser lets sound start only after the player touched the page: the audio context SDL
  // opened is resumed on the first tap or key, and the player is asked once about reminders.
  function firstTap() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    if (typeof Notification !== 'undefined' && Notification.permission === 'default') {
      try { Notification.requestPermission(); } catch (e) { /* older browsers want a callback */ }
    }
    ['pointerdown', 'touchstart', 'keydown'].forEach(function (kind) {
      window.removeEventListener(kind, firstTap, true);
    });
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (kind) {
    window.addEventListener(kind, firstTap, true);
  });
})();
