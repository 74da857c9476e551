// The margin's sharing buttons. "Download PNG" saves the picture as quortel-export draws it,
// encoded by the browser; "Download all pictures" saves every saved picture so, in one ZIP.
// "Open a picture", or an image dropped anywhere on the app, is decoded by the browser and
// handed to the program (sharing.cpp), which fits it as quortel-import fits a PNG and puts it
// in place at its main loop. What goes wrong is said in
// the margin, never over the picture.

var QuortelSharing = (function () {
  'use strict';
  const sharing = {lastMessage: ''};
  if (typeof document === 'undefined') return sharing;

  const messageBox = document.getElementById('share-message');
  let messageTimer = null;
  function say(text) {
    sharing.lastMessage = text;
    messageBox.textContent = text;
    if (messageTimer !== null) clearTimeout(messageTimer);
    messageTimer = text ? setTimeout(function () { say(''); }, 8000) : null;
  }

  // The machine is there only while the program runs.
  function running() { return document.documentElement.dataset.quortel === 'running'; }

  function encodePng(pixels, width, height) {
    const image = new ImageData(pixels, width, height);
    if (typeof OffscreenCanvas === 'function') {
      const canvas = new OffscreenCanvas(width, height);
      canvas.getContext('2d').putImageData(image, 0, 0);
      return canvas.convertToBlob({type: 'image/png'});
    }
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.getContext('2d').putImageData(image, 0, 0);
    return new Promise(function (resolve, reject) {
      canvas.toBlob(function (blob) { blob ? resolve(blob) : reject(new Error('no PNG')); },
                    'image/png');
    });
  }

  // The picture as quortel-export --scale N draws it (0 or none: 320x200), as {name, blob}:
  // the name quortel-export gives its file, NAME.png, or picture.png without a name.
  sharing.picturePng = function (scale) {
    let picture;
    try {
      picture = sharing.picturePixels(scale);
    } catch (error) {
      return Promise.reject(error);
    }
    const name = (UTF8ToString(Module['_quortel_share_picture_name']()) || 'picture') + '.png';
    return encodePng(picture.data, picture.width, picture.height).then(function (blob) {
      return {name: name, blob: blob};
    });
  };

  // The same picture's pixels at once, as ImageData: printing needs them before it lays out.
  sharing.picturePixels = function (scale) {
    if (!running()) throw new Error('the program is not running');
    const pointer = Module['_quortel_share_picture'](scale | 0);
    if (!pointer) throw new Error('no such scale');
    return sharedPixels(pointer);
  };

  // A copy of the pixels the program just gave at pointer, as ImageData.
  function sharedPixels(pointer) {
    const width = Module['_quortel_share_picture_width']();
    const height = Module['_quortel_share_picture_height']();
    const pixels = new Uint8ClampedArray(HEAPU8.slice(pointer, pointer + width * height * 4).buffer);
    return new ImageData(pixels, width, height);
  }

  // A file handed to the browser's downloads under its name.
  sharing.saveFile = function (name, blob) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  };

  function download() {
    sharing.picturePng(0).then(function (png) {
      sharing.saveFile(png.name, png.blob);
    }, function () {
      say('The picture cannot be saved yet.');
    });
  }

  sharing.download = download;

  // Only names the name field types: a ZIP entry's path then never leaves its top folder.
  const pictureName = /^[A-Z?@]{1,7}$/;
  // The dates a ZIP entry can carry.
  const earliestZipDate = Date.UTC(1980, 0, 2), latestZipDate = Date.UTC(2099, 11, 30);

  // Every saved picture of the pictures folder as "Download PNG" would give it once loaded,
  // newest first, each stored in the ZIP as it is (a PNG is compressed already) under its
  // picture's name and dated when it was saved. Resolves to {name, blob, unread}: unread names
  // the pictures whose files could not be read, left out (blob is null when none could be);
  // null when there is no picture.
  sharing.allPicturesZip = async function () {
    if (!running()) throw new Error('the program is not running');
    if (typeof fflate === 'undefined') throw new Error('no ZIP library');
    // Taken at once, before any wait: the list and the pixels are the program's until its next
    // call.
    const found = [], unread = [];
    const count = Module['_quortel_share_list_saved']();
    for (let i = 0; i < count; ++i) {
      const name = UTF8ToString(Module['_quortel_share_saved_name'](i));
      const pointer = pictureName.test(name) ? Module['_quortel_share_saved_picture'](i) : 0;
      if (!pointer) {
        unread.push(name);
        continue;
      }
      found.push({name: name, savedAt: Module['_quortel_share_saved_time'](i),
                  image: sharedPixels(pointer)});
    }
    if (found.length === 0 && unread.length === 0) return null;
    if (found.length === 0) return {name: 'pictures.zip', blob: null, unread: unread};
    const entries = {};
    for (const picture of found) {
      const image = picture.image;
      const png = await encodePng(image.data, image.width, image.height);
      const options = {level: 0};
      if (picture.savedAt >= earliestZipDate && picture.savedAt <= latestZipDate)
        options.mtime = new Date(picture.savedAt);
      entries[picture.name + '.png'] = [new Uint8Array(await png.arrayBuffer()), options];
    }
    const zip = fflate.zipSync(entries);
    return {name: 'pictures.zip', blob: new Blob([zip], {type: 'application/zip'}), unread: unread};
  };

  function downloadAll() {
    sharing.allPicturesZip().then(function (zip) {
      if (!zip) {
        say('There are no saved pictures yet.');
        return;
      }
      say(zip.unread.length > 0 ? 'Could not read ' + zip.unread.join(', ') + '.' : '');
      if (zip.blob) sharing.saveFile(zip.name, zip.blob);
    }, function () {
      say('The pictures cannot be saved yet.');
    });
  }

  // Whether an opened image still waits for the program to put it in place.
  sharing.imageWaiting = function () {
    return running() && Module['_quortel_share_image_waiting']() !== 0;
  };

  // A tool in hand keeps an opened picture waiting for the main loop; the right button puts
  // the tool down, as a child would. Not while a finger is on the picture: with it the right
  // button would be an undo.
  function putToolDown() {
    setTimeout(function () {
      if (!sharing.imageWaiting()) return;
      if (QuortelPage.fingersDown > 0) return;
      const right = document.getElementById('right-button');
      const press = function (type) {
        right.dispatchEvent(new PointerEvent(type, {pointerId: 1, pointerType: 'mouse'}));
      };
      press('pointerdown');
      setTimeout(function () { press('pointerup'); }, 100);
    }, 150);
  }

  // The image's pixels as the file has them. A 2D canvas keeps its pixels premultiplied, which
  // changes the colour of a partly transparent pixel a little; a WebGL texture keeps them as
  // they are. Null where WebGL cannot hold the image, and the canvas does it.
  function straightPixels(bitmap, width, height) {
    if (typeof OffscreenCanvas !== 'function') return null;
    const gl = new OffscreenCanvas(1, 1).getContext('webgl', {premultipliedAlpha: false});
    if (!gl) return null;
    try {
      const largest = gl.getParameter(gl.MAX_TEXTURE_SIZE);
      if (width > largest || height > largest) return null;
      gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
      gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D,
                              gl.getParameter(gl.TEXTURE_BINDING_2D), 0);
      if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) !== gl.FRAMEBUFFER_COMPLETE) return null;
      // The texture's first row is the image's top row, and so is the first row read.
      const pixels = new Uint8Array(width * height * 4);
      gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      return gl.getError() === gl.NO_ERROR ? pixels : null;
    } finally {
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
    }
  }

  function canvasPixels(bitmap, width, height) {
    const canvas = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(width, height)
                                                        : document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', {willReadFrequently: true});
    context.drawImage(bitmap, 0, 0);
    return context.getImageData(0, 0, width, height).data;
  }

  // Any image the browser decodes, in place of the picture. Resolves to whether it was taken.
  sharing.openImage = async function (file) {
    if (!running()) {
      say('Wait until the picture can be drawn on.');
      return false;
    }
    let bitmap;
    try {
      // The file's own values, as libpng gives quortel-import a PNG's.
      bitmap = await createImageBitmap(file, {premultiplyAlpha: 'none',
                                              colorSpaceConversion: 'none'});
    } catch (e) {
      say('That file is not a picture.');
      return false;
    }
    const width = bitmap.width, height = bitmap.height;
    const room = running() ? Module['_quortel_share_image_room'](width, height) : 0;
    if (!room) {
      bitmap.close();
      say('That picture is too big to open.');
      return false;
    }
    let pixels;
    try {
      pixels = straightPixels(bitmap, width, height) || canvasPixels(bitmap, width, height);
    } catch (e) {
      say('That picture is too big to open.');
      return false;
    } finally {
      bitmap.close();
    }
    HEAPU8.set(pixels, room);
    if (!Module['_quortel_share_open_image']()) {
      say('That picture is too big to open.');
      return false;
    }
    say('');
    putToolDown();
    return true;
  };

  function openFirst(files) {
    if (!files || files.length === 0) {
      say('That is not a picture file.');
      return;
    }
    sharing.openImage(files[0]);
  }

  function watch() {
    const downloadButton = document.getElementById('download-button');
    const openButton = document.getElementById('open-button');
    const fileInput = document.getElementById('open-file');
    const downloadAllButton = document.getElementById('download-all-button');
    downloadButton.addEventListener('click', download);
    downloadAllButton.addEventListener('click', downloadAll);
    openButton.addEventListener('click', function () { fileInput.click(); });
    fileInput.addEventListener('change', function () {
      const files = fileInput.files;
      if (files && files.length > 0) openFirst(files);
      fileInput.value = '';  // the same file can be opened again
    });
    const carriesFiles = function (event) {
      return event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files');
    };
    document.addEventListener('dragover', function (event) {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', function (event) {
      event.preventDefault();
      openFirst(event.dataTransfer ? event.dataTransfer.files : null);
    });
    downloadButton.hidden = false;
    downloadAllButton.hidden = false;
    openButton.hidden = false;
  }

  watch();
  window.quortelSharing = sharing;
  return sharing;
})();
