// The web app's pictures and unsaved pictures in the browser's IndexedDB, and the margin's
// notice. The program works in /pictures and /unsaved, folders in this tab's memory: the
// pictures are read into /pictures at start, and each SAVE keeps its files in one transaction
// (library.js), so tabs never write over each other's pictures and two SAVEs of one name give
// one whole picture, the later. Every other tab is told and puts the files in its own folder
// at once. Each tab keeps its own unsaved picture, claimed by a Web Lock while the tab is
// open; a new tab takes the newest one no open tab holds. What the browser will not keep is
// said in the notice, with a Download button.

var QuortelStorage = (function () {
  'use strict';
  const hasDocument = typeof document !== 'undefined';
  const storage = {
    unsavedFolder: '/unsaved',
    db: null,
    tab: null,          // the key this tab's unsaved picture is kept under
    memoryOnly: false,  // no IndexedDB at all (node): the folders last as long as the run
    notices: {},
  };
  const PICTURES = 'pictures', UNSAVED = 'unsaved', META = 'meta';
  const UNSAVED_FILE = 'unsaved-picture';
  const LOCK_PREFIX = 'quortel-paint unsaved ';
  // The generation of each picture file this tab's folder holds: a SAVE's number, counted in
  // the same transaction, so the order of SAVEs is the order IndexedDB wrote them in.
  const generations = {};
  let channel = null;
  let saving = 0;          // SAVEs waiting for IndexedDB
  const heardMeanwhile = [];

  // --- The notice -----------------------------------------------------------------------------
  // One notice at a time, the most pressing: a SAVE not kept, the unsaved picture not kept,
  // what the browser said of keeping the pictures, the address's settings. A tap puts it away.
  const ORDER = ['save', 'unsaved', 'persist', 'settings'];

  function showNotice() {
    if (!hasDocument) return;
    const box = document.getElementById('notice');
    if (!box) return;
    const kind = ORDER.find(function (k) { return storage.notices[k]; });
    box.hidden = !kind;
    box.dataset.kind = kind || '';
    document.getElementById('notice-text').textContent = kind ? storage.notices[kind].text : '';
    document.getElementById('notice-download').hidden = !(kind && storage.notices[kind].download);
  }

  function notice(kind, text, download) {
    if (text) {
      storage.notices[kind] = {text: text, download: !!download};
    } else {
      delete storage.notices[kind];
    }
    showNotice();
  }

  storage.noticeSetting = function (text) {
    const shown = storage.notices.settings;
    notice('settings', shown ? shown.text + '\n' + text : text, false);
  };

  function watchNotice() {
    if (!hasDocument) return;
    document.getElementById('notice-text').addEventListener('click', function () {
      const kind = document.getElementById('notice').dataset.kind;
      if (kind) notice(kind, '');
    });
    document.getElementById('notice-download').addEventListener('click', function () {
      QuortelSharing.download();
    });
  }

  function told(kind, error) {
    if (!error) {
      notice(kind, '');
    } else if (kind === 'save') {
      notice(kind, error === 'full' ? 'Not saved: no room in this browser.'
                                    : 'Not saved: this browser keeps no pictures.', true);
    } else {
      notice(kind, error === 'full' ? 'Not kept for next time: no room in this browser.'
                                    : 'Not kept for next time: this browser keeps no pictures.',
             true);
    }
  }

  // Asked at the first SAVE, a tap or a key: browsers grant it only then, if at all. The
  // answer is told once, and again only if it changes.
  let persistenceAsked = false;
  function askPersistence() {
    if (persistenceAsked || typeof navigator === 'undefined') return;
    persistenceAsked = true;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(function (granted) {
      const key = 'quortel-paint persistence told';
      try {
        if (localStorage.getItem(key) === String(granted)) return;
        localStorage.setItem(key, String(granted));
      } catch (e) {}
      notice('persist', granted ? 'This browser will keep the pictures.'
                                : 'This browser may delete the pictures when it runs short of ' +
                                  'room: download the ones to keep.', false);
    }, function () {});
  }

  // --- IndexedDB ------------------------------------------------------------------------------
  function request(r) {
    return new Promise(function (resolve, reject) {
      r.onsuccess = function () { resolve(r.result); };
      r.onerror = function () { reject(r.error); };
    });
  }

  // Settles when the transaction is written, or with why not (QuotaExceededError: full).
  function finished(transaction) {
    return new Promise(function (resolve, reject) {
      transaction.oncomplete = function () { resolve(); };
      const fail = function () {
        reject(transaction.error || new DOMException('The write was aborted', 'AbortError'));
      };
      transaction.onabort = fail;
      transaction.onerror = fail;
    });
  }

  function why(error) {
    console.warn('quortel-paint: the browser did not keep it: ' + error);
    return error && error.name === 'QuotaExceededError' ? 'full' : 'refused';
  }

  function openDatabase() {
    return new Promise(function (resolve, reject) {
      const opening = indexedDB.open('quortel-paint', 1);
      opening.onupgradeneeded = function () {
        for (const name of [PICTURES, UNSAVED, META]) opening.result.createObjectStore(name);
      };
      opening.onsuccess = function () { resolve(opening.result); };
      opening.onerror = function () { reject(opening.error); };
      opening.onblocked = function () { reject(new DOMException('blocked', 'AbortError')); };
    });
  }

  // Only a plain name of the folder's own: never a hidden one, never a path.
  function plainName(name) {
    return typeof name === 'string' && /^[^./\0][^/\0]*$/.test(name);
  }

  // A file put in a folder of this tab's memory; a link there (an intro picture) stays.
  function putFile(folder, name, contents, timestamp) {
    const path = folder + '/' + name;
    try {
      if (FS.isLink(FS.lstat(path).mode)) return false;
    } catch (e) {}
    FS.writeFile(path, contents);
    if (timestamp) FS.utime(path, timestamp, timestamp);
    return true;
  }

  // The previous version kept each folder whole in a database named for it: its pictures and
  // unsaved picture are moved here once, then it goes.
  async function moveOldFolders(db) {
    const found = [];
    const listed = indexedDB.databases ? (await indexedDB.databases()).map(function (d) {
      return d.name;
    }) : ['/pictures', '/unsaved'];
    const old = ['/pictures', '/unsaved'].filter(function (name) { return listed.includes(name); });
    for (const folder of old) {
      const oldDb = await request(indexedDB.open(folder));
      if (oldDb.objectStoreNames.contains('FILE_DATA')) {
        const objects = oldDb.transaction('FILE_DATA').objectStore('FILE_DATA');
        const [keys, values] = await Promise.all([request(objects.getAllKeys()),
                                                  request(objects.getAll())]);
        keys.forEach(function (key, i) {
          const value = values[i];
          const name = String(key).slice(folder.length + 1);
          if (!value || !ArrayBuffer.isView(value.contents) || !FS.isFile(value.mode) ||
              !plainName(name)) return;
          const contents = new Uint8Array(value.contents.buffer, value.contents.byteOffset,
                                          value.contents.byteLength).slice();
          const timestamp = value.timestamp ? new Date(value.timestamp).getTime() : Date.now();
          found.push({folder: folder, name: name, contents: contents, timestamp: timestamp});
        });
      }
      oldDb.close();
    }
    if (old.length === 0) return;
    const transaction = db.transaction([PICTURES, UNSAVED, META], 'readwrite');
    const meta = transaction.objectStore(META);
    const moved = meta.get('moved');
    moved.onsuccess = function () {
      if (moved.result) return;
      meta.put(true, 'moved');
      for (const file of found) {
        const value = {contents: file.contents, timestamp: file.timestamp, generation: 0};
        if (file.folder === '/pictures') {
          // A picture saved here already is newer.
          const adding = transaction.objectStore(PICTURES).add(value, file.name);
          adding.onerror = function (event) { event.preventDefault(); };
        } else if (file.name === UNSAVED_FILE) {
          transaction.objectStore(UNSAVED).put(value, newTab() + '/' + UNSAVED_FILE);
        }
      }
    };
    await finished(transaction);
    for (const folder of old) indexedDB.deleteDatabase(folder);
  }

  function newTab() {
    return typeof crypto !== 'undefined' && crypto.randomUUID ? crypto.randomUUID()
                                                              : String(Date.now()) + Math.random();
  }

  // Holds the tab's claim on an unsaved picture for as long as the tab is open; false when an
  // open tab holds it already. Without Web Locks every claim is had.
  function claim(tab) {
    if (typeof navigator === 'undefined' || !navigator.locks) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request(LOCK_PREFIX + tab, {ifAvailable: true}, function (lock) {
        resolve(lock !== null);
        if (lock) return new Promise(function () {});
        return null;
      }).catch(function () { resolve(false); });
    });
  }

  async function readPictures(db) {
    const objects = db.transaction(PICTURES).objectStore(PICTURES);
    const [keys, values] = await Promise.all([request(objects.getAllKeys()),
                                              request(objects.getAll())]);
    keys.forEach(function (name, i) {
      const value = values[i];
      if (!plainName(name) || !value || !(value.contents instanceof Uint8Array)) return;
      if (putFile('/pictures', name, value.contents, value.timestamp)) {
        generations[name] = value.generation | 0;
      }
    });
  }

  // The newest unsaved picture no open tab holds becomes this tab's.
  async function claimUnsaved(db) {
    const objects = db.transaction(UNSAVED).objectStore(UNSAVED);
    const [keys, values] = await Promise.all([request(objects.getAllKeys()),
                                              request(objects.getAll())]);
    const kept = keys.map(function (key, i) { return {key: String(key), value: values[i]}; })
        .filter(function (k) {
          return k.key.endsWith('/' + UNSAVED_FILE) && k.value &&
                 k.value.contents instanceof Uint8Array;
        })
        .sort(function (a, b) { return (b.value.timestamp || 0) - (a.value.timestamp || 0); });
    for (const k of kept) {
      const tab = k.key.slice(0, -UNSAVED_FILE.length - 1);
      if (await claim(tab)) {
        storage.tab = tab;
        putFile(storage.unsavedFolder, UNSAVED_FILE, k.value.contents, k.value.timestamp);
        return;
      }
    }
    storage.tab = newTab();
    await claim(storage.tab);
  }

  // Another tab's SAVE: its files in this tab's folder, unless a later SAVE is there already.
  // While this tab's own SAVE waits, the news waits for it.
  function heard(news) {
    if (saving > 0) {
      heardMeanwhile.push(news);
      return;
    }
    for (const file of (news && news.files) || []) {
      if (!plainName(file.name) || !(file.contents instanceof Uint8Array) ||
          !(file.generation > (generations[file.name] || 0))) continue;
      if (putFile('/pictures', file.name, file.contents, file.timestamp)) {
        generations[file.name] = file.generation;
      }
    }
  }

  async function start() {
    if (typeof indexedDB === 'undefined') {
      storage.memoryOnly = true;
      return;
    }
    const db = await openDatabase();
    try {
      await moveOldFolders(db);
    } catch (error) {
      console.warn('quortel-paint: the earlier pictures could not be moved: ' + error);
    }
    await readPictures(db);
    await claimUnsaved(db);
    storage.db = db;
    if (typeof BroadcastChannel === 'function') {
      channel = new BroadcastChannel('quortel-paint pictures');
      channel.onmessage = function (event) { heard(event.data); };
    }
  }

  // --- What the program keeps -------------------------------------------------------------------
  // A SAVE's files [{name, contents}], in one transaction: null once written, else 'full' or
  // 'refused'. The picture stays on screen and in this tab either way.
  storage.keepPictures = async function (files) {
    askPersistence();
    if (storage.memoryOnly) return null;
    if (!storage.db) {
      told('save', 'refused');
      return 'refused';
    }
    ++saving;
    try {
      const transaction = storage.db.transaction([PICTURES, META], 'readwrite');
      const meta = transaction.objectStore(META);
      const timestamp = Date.now();
      let generation = 0;
      const last = meta.get('generation');
      last.onsuccess = function () {
        generation = (last.result | 0) + 1;
        meta.put(generation, 'generation');
        for (const file of files) {
          transaction.objectStore(PICTURES).put(
              {contents: file.contents, timestamp: timestamp, generation: generation}, file.name);
        }
      };
      await finished(transaction);
      const news = {files: []};
      for (const file of files) {
        generations[file.name] = generation;
        try {
          FS.utime('/pictures/' + file.name, timestamp, timestamp);
        } catch (e) {}
        news.files.push({name: file.name, contents: file.contents, timestamp: timestamp,
                         generation: generation});
      }
      if (channel) channel.postMessage(news);
      told('save', null);
      return null;
    } catch (error) {
      const kind = why(error);
      told('save', kind);
      return kind;
    } finally {
      if (--saving === 0) heardMeanwhile.splice(0).forEach(heard);
    }
  };

  // The unsaved picture's folder as it is now, under this tab's key: null once written, else
  // 'full' or 'refused'.
  storage.keepUnsaved = async function () {
    if (storage.memoryOnly) return null;
    if (!storage.db) {
      told('unsaved', 'refused');
      return 'refused';
    }
    let contents = null;
    try {
      contents = FS.readFile(storage.unsavedFolder + '/' + UNSAVED_FILE);
    } catch (e) {}
    try {
      const transaction = storage.db.transaction(UNSAVED, 'readwrite');
      const objects = transaction.objectStore(UNSAVED);
      const key = storage.tab + '/' + UNSAVED_FILE;
      if (contents) {
        objects.put({contents: contents, timestamp: Date.now()}, key);
      } else {
        objects.delete(key);
      }
      await finished(transaction);
      told('unsaved', null);
      return null;
    } catch (error) {
      const kind = why(error);
      told('unsaved', kind);
      return kind;
    }
  };

  // --- Start ------------------------------------------------------------------------------------
  // The intro pictures are the build's own, in /intro: the pictures folder shows them through
  // links.
  function linkIntroPictures() {
    for (const name of FS.readdir('/intro')) {
      if (name === '.' || name === '..') continue;
      const path = '/pictures/' + name;
      try {
        FS.unlink(path);
      } catch (e) {}
      FS.symlink('/intro/' + name, path);
    }
  }

  // This emscripten's rename leaves the file it replaced findable by its name, and found again
  // once the new one is removed: a QUIT would keep the unsaved picture written before.
  function forgetReplacedFiles() {
    const rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      let moved = null, replaced = null;
      try {
        moved = FS.lookupPath(oldPath).node;
        replaced = FS.lookupPath(newPath).node;
      } catch (e) {}
      rename.call(FS, oldPath, newPath);
      if (replaced && replaced !== moved) FS.hashRemoveNode(replaced);
    };
  }

  function mount() {
    forgetReplacedFiles();
    FS.mkdir('/pictures');
    FS.mkdir(storage.unsavedFolder);
    addRunDependency('pictures');
    start().catch(function (error) {
      // Without storage the program still runs; a SAVE then fails with its two beeps.
      console.warn('quortel-paint: no pictures are kept: ' + error);
    }).then(function () {
      QuortelPage.storageRefused = !storage.db;
      // The rest waits for the start-up to finish even where it answered at once.
      setTimeout(function () {
        linkIntroPictures();
        FS.chdir('/pictures');
        removeRunDependency('pictures');
      }, 0);
    });
  }

  if (hasDocument) watchNotice();
  Module.preRun = (Module.preRun || []).concat([mount]);
  return storage;
})();
