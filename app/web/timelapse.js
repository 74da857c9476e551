// The margin's time-lapse button: how the current picture was drawn, downloaded as the GIF
// quortel-export --timelapse writes (timelapse.cpp), NAME.gif or picture.gif.

var QuortelTimelapse = (function () {
  'use strict';
  const timelapse = {};
  if (typeof document === 'undefined') return timelapse;

  // As quortel-export --timelapse without options: 320x200, the history in ten seconds.
  timelapse.gif = function (scale, seconds) {
    if (document.documentElement.dataset.quortel !== 'running') return null;
    const pointer = Module['_quortel_timelapse_gif'](scale | 0, seconds || 10);
    if (!pointer) return null;
    const size = Module['_quortel_timelapse_gif_size']();
    const name = (UTF8ToString(Module['_quortel_share_picture_name']()) || 'picture') + '.gif';
    return {name: name, blob: new Blob([HEAPU8.slice(pointer, pointer + size)], {type: 'image/gif'})};
  };

  const button = document.getElementById('timelapse-button');
  button.addEventListener('click', function () {
    const gif = timelapse.gif(0, 10);
    if (gif) QuortelSharing.saveFile(gif.name, gif.blob);
  });
  button.hidden = false;
  window.quortelTimelapse = timelapse;
  return timelapse;
})();
