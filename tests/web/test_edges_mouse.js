// A press at the edge of a button and of a runner, at whole device pixels,
// with a mouse at device pixel ratios 1, 1.25, 1.5, 2 and 3 (tests/web/edges.js).
'use strict';

require('./edges.js')([1, 1.25, 1.5, 2, 3].map((dpr) => ({ name: `mouse at ratio ${dpr}`, width: 1024, height: 768, dpr,
  touch: false })));
