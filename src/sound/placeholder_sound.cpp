// PLACEHOLDER: this library's first file; removed when its real files land.
