// A press at the edge of a button and of a runner, at whole device pixels,
// on the touch screens, at their enlarged pixels (tests/web/edges.js).
'use strict';

require('./edges.js')([
  { name: 'phone 360 x 640 at 2', width: 360, height: 640, dpr: 2, touch: true },
  { name: 'phone 390 x 844 at 3', width: 390, height: 844, dpr: 3, touch: true },
  { name: 'phone on its side 844 x 390 at 3', width: 844, height: 390, dpr: 3, touch: true },
  { name: 'tablet 768 x 1024 at 2', width: 768, height: 1024, dpr: 2, touch: true },
]);
