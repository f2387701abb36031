// The page's side of the browser build, run before the engine starts:
//  - the game's directory /korva/<game>: the demo (preloaded at /demo) or
//    the scenario folder named by ?game=path, fetched through its files.txt
//    (one relative file name a line);
//  - its save directory kept in the browser (IndexedDB), read back before
//    the engine starts and stored whenever the engine waits for the player
//    after something under it changed;
//  - one tab per game: a second tab of the same game says so and starts
//    nothing, so that two tabs never write the same saves;
//  - the fonts, the canvas (scaled by whole factors), sound on the first key;
//  - the console below the canvas, which shows the engine's own lines.
(function() {
  var params = new URLSearchParams(location.search);
  var game = params.get('game');
  var key = game ? game.replace(/[^A-Za-z0-9._-]+/g, '_') : 'demo';
  var root = '/korva/' + key;
  var saveDir = root + '/save';
  var storing = true;  // false when the browser refuses storage

  // Native plug-ins cannot run in a page: a scenario's PLUGIN lines say so.
  var args = ['--game-dir', root, '--no-plugins'];
  var seed = params.get('seed');
  if (seed !== null) args.push('--seed', seed);
  Module['arguments'] = args;
  Module['canvas'] = document.getElementById('canvas');

  function line(text, isError) {
    var box = document.getElementById('console');
    if (box) {
      var div = document.createElement('div');
      if (isError || /^ERROR|^korva:/.test(text)) div.className = 'error';
      div.textContent = text;
      box.appendChild(div);
      box.scrollTop = box.scrollHeight;
    }
    (isError ? console.error : console.log)(text);
  }
  Module['print'] = function(text) { line(text, false); };
  Module['printErr'] = function(text) { line(text, true); };
  Module.korvaLine = line;
  window.korvaLines = function() {
    var box = document.getElementById('console');
    return box ? box.innerText : '';
  };
  // Called straight, not through ccall: the engine is usually inside an
  // Asyncify wait, and these two never wait themselves.
  window.korvaDump = function() { return UTF8ToString(Module['_korva_web_dump']()); };
  window.korvaIdle = function() { return Module['_korva_web_idle']() === 1; };
  window.korvaStarted = false;

  // ---- the picture
  var image = null, context = null;
  Module.korvaFit = function() {
    var c = Module['canvas'];
    var box = document.getElementById('console');
    var room = window.innerHeight - (box ? Math.min(box.offsetHeight, 120) + 8 : 0);
    var scale = Math.max(1, Math.floor(Math.min(window.innerWidth / c.width, room / c.height)));
    c.style.width = c.width * scale + 'px';
    c.style.height = c.height * scale + 'px';
  };
  window.addEventListener('resize', function() { Module.korvaFit(); });
  Module.korvaPresent = function(pixels, width, height, x, y, w, h) {
    var c = Module['canvas'];
    if (!context || c.width !== width || c.height !== height || !image) {
      c.width = width;
      c.height = height;
      context = c.getContext('2d');
      image = context.createImageData(width, height);
      x = 0; y = 0; w = width; h = height;
      Module.korvaFit();
      c.focus();
    }
    var d = image.data, words = HEAPU32, base = pixels >> 2;
    for (var row = y; row < y + h; row++) {
      var from = base + row * width + x, to = (row * width + x) * 4;
      for (var col = 0; col < w; col++, to += 4) {
        var v = words[from + col];
        d[to] = (v >> 16) & 255;
        d[to + 1] = (v >> 8) & 255;
        d[to + 2] = v & 255;
        d[to + 3] = 255;
      }
    }
    context.putImageData(image, 0, 0, x, y, w, h);
    window.korvaStarted = true;
  };

  // ---- sound: the context starts on the first key press
  var audio = null;
  Module.korvaAudio = function() {
    if (!audio) {
      var Context = window.AudioContext || window.webkitAudioContext;
      audio = { ctx: new Context(), voices: {} };
    }
    return audio;
  };
  document.addEventListener('keydown', function() {
    try {
      var a = Module.korvaAudio();
      if (a.ctx.state === 'suspended') a.ctx.resume();
    } catch (e) {}
  }, true);

  // ---- saves
  function describe(e) {
    if (!e) return 'unknown error';
    if (e.name && e.message) return e.name + ': ' + e.message;
    return String(e.message || e.name || e);
  }
  Module.korvaSavesChanged = false;
  Module.korvaStoreSaves = function() {
    Module.korvaSavesChanged = false;
    return new Promise(function(resolve) {
      if (!storing) return resolve();
      FS.syncfs(false, function(err) {
        if (err) line('ERROR (StoreSaves): the browser did not store the saves (' + describe(err) +
                      '); they last only until this page closes', true);
        resolve();
      });
    });
  };
  function underSaves(path) {
    return typeof path === 'string' && (path === saveDir || path.indexOf(saveDir + '/') === 0);
  }
  function watchSaves() {
    var close = FS.close, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir, mkdir = FS.mkdir;
    FS.close = function(stream) {
      if (stream && (stream.flags & 3) && underSaves(stream.path)) Module.korvaSavesChanged = true;
      return close.apply(this, arguments);
    };
    function marking(original) {
      return function(path) {
        if (underSaves(path) || underSaves(arguments[1])) Module.korvaSavesChanged = true;
        return original.apply(this, arguments);
      };
    }
    FS.rename = marking(rename);
    FS.unlink = marking(unlink);
    FS.rmdir = marking(rmdir);
    FS.mkdir = marking(mkdir);
  }
  function loadSaves() {
    return new Promise(function(resolve) {
      FS.mkdirTree(saveDir);
      try {
        FS.mount(IDBFS, {}, saveDir);
      } catch (e) {
        storing = false;
      }
      if (!storing) {
        line('ERROR (OpenSaves): the browser gives no storage for saves; they last only until ' +
             'this page closes', true);
        return resolve();
      }
      FS.syncfs(true, function(err) {
        if (err) {
          storing = false;
          line('ERROR (OpenSaves): the browser refuses to store saves (' + describe(err) +
               '); saves last only until this page closes', true);
        }
        resolve();
      });
    });
  }

  // One tab per game: the lock is held as long as the page lives.
  function lockGame() {
    return new Promise(function(resolve) {
      if (!navigator.locks) {
        line('korva: this browser cannot tell whether another tab has the game open; ' +
             'play it in one tab only', true);
        return resolve(true);
      }
      navigator.locks.request('korva ' + root, { ifAvailable: true }, function(lock) {
        resolve(lock !== null);
        if (lock) return new Promise(function() {});
      }).catch(function(e) {
        line('korva: the tab lock failed (' + describe(e) + '); play the game in one tab only', true);
        resolve(true);
      });
    });
  }

  // ---- the scenario
  function fetchBytes(url) {
    return fetch(url).then(function(response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).catch(function(e) {
      throw new Error('cannot read ' + url + ': ' + (e.message || e));
    });
  }
  function fetchGame() {
    if (!game) {
      FS.mkdirTree(root);
      FS.symlink('/demo/DATA1', root + '/DATA1');
      return Promise.resolve();
    }
    FS.mkdirTree(root);
    var base = game.replace(/\/+$/, '');
    return fetchBytes(base + '/files.txt').then(function(buffer) {
      var names = new TextDecoder().decode(buffer).split(/\r?\n/).map(function(s) { return s.trim(); })
        .filter(function(s) { return s.length > 0; });
      for (var i = 0; i < names.length; i++) {
        if (names[i][0] === '/' || names[i].split('/').indexOf('..') >= 0)
          throw new Error(base + '/files.txt names ' + names[i] + ', outside the folder');
      }
      return Promise.all(names.map(function(name) {
        return fetchBytes(base + '/' + name).then(function(bytes) {
          var path = root + '/' + name;
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
          FS.writeFile(path, new Uint8Array(bytes));
        });
      }));
    }).catch(function(e) {
      line('ERROR (LoadGame): ' + (e.message || e), true);
    });
  }

  function loadFonts() {
    if (typeof FontFace === 'undefined') return Promise.resolve();
    var faces = [new FontFace('KorvaMono', 'url(DejaVuSansMono.ttf)'),
                 new FontFace('KorvaMono', 'url(DejaVuSansMono-Bold.ttf)', { weight: 'bold' })];
    return Promise.all(faces.map(function(f) { return f.load(); })).then(function(loaded) {
      loaded.forEach(function(f) { document.fonts.add(f); });
    }).catch(function(e) {
      line('korva: the game font did not load (' + describe(e) + '); text uses the browser\'s ' +
           'monospace face', true);
    });
  }

  Module['preRun'] = (Module['preRun'] || []).concat([function() {
    addRunDependency('korva-prepare');
    lockGame().then(function(locked) {
      if (!locked) {
        line('ERROR (OpenSaves): this game is already open in another tab of this browser; ' +
             'close that tab and reload this page (this one starts nothing, so the saves stay whole)', true);
        return;
      }
      return Promise.all([fetchGame(), loadFonts()]).then(loadSaves).then(function() {
        watchSaves();
        removeRunDependency('korva-prepare');
      });
    }).catch(function(e) {
      line('ERROR (StartPage): ' + describe(e), true);
    });
  }]);
  Module['onAbort'] = function(what) {
    line('ERROR (Engine): the engine stopped: ' + what, true);
  };
})();
