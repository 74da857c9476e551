// The margin's print button: the picture alone on the page, as large as fits with its 4:3 shape
// (index.html's print style shows nothing else). The browser's own print command gets it too.
// Scale 5 gives whole pixel blocks, 5 wide and 6 tall, so the print stays crisp.

(function () {
  'use strict';
  if (typeof document === 'undefined') return;
  const button = document.getElementById('print-button');
  const sheet = document.getElementById('print-picture');
  if (!button || !sheet) return;

  // Laid out before printing starts: the browser lays out the page as soon as print() is called.
  function drawPicture() {
    let picture;
    try {
      picture = QuortelSharing.picturePixels(5);
    } catch (error) {
      return false;
    }
    sheet.width = picture.width;
    sheet.height = picture.height;
    sheet.getContext('2d').putImageData(picture, 0, 0);
    return true;
  }

  window.addEventListener('beforeprint', drawPicture);
  button.addEventListener('click', function () {
    if (drawPicture()) window.print();
  });
  button.hidden = false;
})();
