// A press at the edge of a button and of a runner, at whole device pixels,
// on the touch screens, at their enlarged pixels (tests/web/edges.js).
'use strict';
require('./edges.js')(require('./screens.js').SCREENS.filter((s) => s.touch));
