// Runs in every frame before the frame's own scripts and tells the page object, through the
// console, when the frame starts having requests, event streams, sockets or playing media open and
// when it has none any more: "ACTIVITY_TOKEN <frame> 1" or "... 0". A hidden page with
// connections open or media playing (muted or not) is not frozen, so neither is cut off. The main frame first says that its new document
// exists: "ACTIVITY_TOKEN <frame> page" (not for the empty document a frame starts with). What a
// frame's scripts do to these reports concerns only their own page.
(() => {
    const say = console.debug.bind(console);
    const frame = Math.random().toString(36).slice(2);
    if (window === window.top && location.href !== "about:blank")
        say("ACTIVITY_TOKEN " + frame + " page");
    const open = new Set();
    let told = false;
    const tell = (busy) => {
        if (busy !== told) {
            told = busy;
            say("ACTIVITY_TOKEN " + frame + " " + (busy ? 1 : 0));
        }
    };
    const track = (thing) => {
        open.add(thing);
        tell(true);
        return () => {
            if (open.delete(thing))
                tell(open.size > 0);
        };
    };
    const watchConstructor = (name, watch) => {
        const original = globalThis[name];
        if (typeof original !== "function")
            return;
        globalThis[name] = new Proxy(original, {
            construct(target, args, newTarget) {
                const made = Reflect.construct(target, args, newTarget);
                watch(made, track(made));
                return made;
            },
        });
    };
    watchConstructor("WebSocket", (socket, done) => socket.addEventListener("close", done));
    watchConstructor("EventSource", (source, done) => {
        source.addEventListener("error", () => {
            if (source.readyState === EventSource.CLOSED)
                done();
        });
        const close = source.close;
        source.close = function () {
            done();
            return close.call(this);
        };
    });
    watchConstructor("WebTransport", (transport, done) => transport.closed.then(done, done));
    const send = XMLHttpRequest.prototype.send;
    XMLHttpRequest.prototype.send = new Proxy(send, {
        apply(target, request, args) {
            request.addEventListener("loadend", track(request), { once: true });
            return Reflect.apply(target, request, args);
        },
    });
    globalThis.fetch = new Proxy(globalThis.fetch, {
        apply(target, self, args) {
            const promise = Reflect.apply(target, self, args);
            const done = track(promise);
            promise.then(done, done);
            return promise;
        },
    });
    // Media counts from its first frame playing until it stops, whether it is in the document or
    // not (events of media outside it never reach the window).
    const stopped = (event) => {
        if (open.delete(event.target))
            tell(open.size > 0);
    };
    const playing = (event) => {
        if (event.target instanceof HTMLMediaElement && !event.target.paused)
            track(event.target);
    };
    const watchMedia = (target, options) => {
        target.addEventListener("playing", playing, options);
        for (const name of ["pause", "ended", "emptied", "abort", "error"])
            target.addEventListener(name, stopped, options);
    };
    watchMedia(window, true);
    const watched = new WeakSet();
    const play = HTMLMediaElement.prototype.play;
    HTMLMediaElement.prototype.play = new Proxy(play, {
        apply(target, media, args) {
            if (media instanceof HTMLMediaElement && !watched.has(media)) {
                watched.add(media);
                watchMedia(media, false);
            }
            return Reflect.apply(target, media, args);
        },
    });
    // A frame that goes leaves nothing open behind; one that comes back from the cache says again.
    addEventListener("pagehide", () => tell(false));
    addEventListener("pageshow", (event) => {
        if (event.persisted)
            tell(open.size > 0);
    });
})();
