// The functions the program calls in the browser (machine/web/page.h); page.js does the work.
mergeInto(LibraryManager.library, {
  quortel_page_wait__deps: ['$Asyncify'],
  quortel_page_wait: function (milliseconds, forInput) {
    return Asyncify.handleSleep(function (wakeUp) {
      QuortelPage.wait(milliseconds, forInput !== 0, function () { wakeUp(); });
    });
  },

  // A flush of the unsaved picture's folder returns once IndexedDB holds its copy, and fails
  // when IndexedDB refuses it; other flushes have nothing to do (the pictures are kept whole
  // by quortel_page_keep_files).
  fd_sync__deps: ['$Asyncify', '$SYSCALLS', '$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return {{{ cDefine('EBADF') }}};
    }
    if (FS.getPath(stream.node) !== QuortelStorage.unsavedFolder) return 0;
    return Asyncify.handleSleep(function (wakeUp) {
      QuortelStorage.keepUnsaved().then(function (error) {
        wakeUp(error === 'full' ? {{{ cDefine('ENOSPC') }}} : error ? {{{ cDefine('EIO') }}} : 0);
      });
    });
  },

  quortel_page_keep_files__deps: ['$Asyncify'],
  quortel_page_keep_files: function (count, names, bytes, sizes) {
    const files = [];
    for (let i = 0; i < count; i++) {
      const at = HEAPU32[(bytes >> 2) + i];
      files.push({name: UTF8ToString(HEAPU32[(names >> 2) + i]),
                  contents: HEAPU8.slice(at, at + HEAP32[(sizes >> 2) + i])});
    }
    return Asyncify.handleSleep(function (wakeUp) {
      QuortelStorage.keepPictures(files).then(function (error) {
        wakeUp(error === 'full' ? {{{ cDefine('ENOSPC') }}} : error ? {{{ cDefine('EIO') }}} : 0);
      });
    });
  },

  quortel_page_now: function () { return performance.now(); },

  quortel_page_next_event: function (numbers, name, nameBytes) {
    const event = QuortelPage.queue.shift();
    if (event === undefined) return 0;
    for (let i = 0; i < 4; i++) HEAP32[(numbers >> 2) + i] = event[i + 1] | 0;
    if (event.length > 5) stringToUTF8(event[5], name, nameBytes);
    return event[0];
  },

  quortel_page_query: function (text, bytes) {
    const query = QuortelPage.query;
    if (bytes > 0) stringToUTF8(query, text, bytes);
    return lengthBytesUTF8(query);
  },

  quortel_page_warn: function (message) {
    const text = UTF8ToString(message);
    console.warn('quortel-paint: ' + text);
    QuortelStorage.noticeSetting(text);
  },

  quortel_page_canvas_size: function (width, height) {
    HEAP32[width >> 2] = QuortelPage.canvasWidth;
    HEAP32[height >> 2] = QuortelPage.canvasHeight;
  },

  quortel_page_put_pixels: function (pixels, width, height, x, y, w, h) {
    QuortelPage.putPixels(pixels, width, height, x, y, w, h);
  },

  quortel_page_audio_open: function () { return QuortelPage.audioOpen(); },
  quortel_page_audio_running: function () { return QuortelPage.audioRunning(); },
  quortel_page_audio_now: function () { return QuortelPage.audioNow(); },
  quortel_page_audio_play: function (samples, count, startSample) {
    QuortelPage.audioPlay(samples, count, startSample);
  },
  quortel_page_audio_suspend: function () { QuortelPage.audioSuspend(); },
  quortel_page_audio_resume: function () { QuortelPage.audioResume(); },

  quortel_page_started: function () { QuortelPage.started(); },
  quortel_page_ended: function (status, message) {
    QuortelPage.ended(status, UTF8ToString(message));
  },
});
