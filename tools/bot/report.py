"""Tables and pictures of the bot's and the soak run's figures."""
import sys

COLUMNS = [("#", 3), ("level", 10), ("ep", 9), ("kind", 9), ("objects", 7), ("taps", 5), ("misses", 6),
           ("moves", 5), ("seconds", 8), ("wall s", 7), ("result", 8)]


def header_text():
    line = " ".join(name.rjust(width) if i else name.rjust(width) for i, (name, width) in enumerate(COLUMNS))
    return line + "\n" + "-" * len(line)


_count = [0]


def row_text(row):
    _count[0] += 1
    values = [_count[0], row.get("level"), row.get("episode"), row.get("kind"), row.get("objects"), row.get("taps"),
              row.get("misses"), row.get("moves"), row.get("seconds"), row.get("wall"), row.get("result")]
    return " ".join(str("" if v is None else v).rjust(width) for v, (_, width) in zip(values, COLUMNS))


def summary(rows):
    total = lambda key: sum(r.get(key) or 0 for r in rows)  # noqa: E731
    return {"episodes": len(rows), "taps": total("taps"), "misses": total("misses"), "moves": total("moves"),
            "seconds": round(total("seconds"), 3), "wall": round(total("wall"), 3),
            "won": sum(1 for r in rows if str(r.get("result", "")).startswith("won"))}


def footer_text(s):
    return ("-" * 80 + "\n%d episodes won of %d: %d taps, %d misses, %d camera moves, %.1f game seconds, %.1f s wall"
            % (s["won"], s["episodes"], s["taps"], s["misses"], s["moves"], s["seconds"], s["wall"]))


def _pyplot():
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        return plt
    except ImportError:
        print("report: no picture, python3-matplotlib is not installed (bash tools/setup.sh installs it)",
              file=sys.stderr)
        return None


def episode_picture(rows, path):
    """Game seconds and taps per episode, one bar each, so an outlier shows at a glance."""
    plt = _pyplot()
    if plt is None or not rows:
        return None
    labels = ["%s %s" % (r["level"], r.get("episode") or "") for r in rows]
    x = range(len(rows))
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(max(6, 0.35 * len(rows) + 2), 6), sharex=True)
    top.bar(x, [r.get("seconds") or 0 for r in rows], color="#d9822b")
    top.set_ylabel("game seconds")
    top.set_title("Bot: game seconds and taps per episode")
    bottom.bar(x, [r.get("taps") or 0 for r in rows], color="#2b7bd9", label="taps")
    bottom.bar(x, [r.get("misses") or 0 for r in rows], color="#c0392b", label="misses")
    bottom.set_ylabel("taps")
    bottom.set_ylim(0, max([r.get("taps") or 0 for r in rows] + [1]) * 1.3)  # room for the legend
    bottom.legend(loc="upper right", ncol=2)
    if len(rows) <= 60:
        bottom.set_xticks(list(x))
        bottom.set_xticklabels(labels, rotation=60, ha="right", fontsize=7)
    else:
        bottom.set_xlabel("episode")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)
    return path


def memory_picture(restarts, path):
    """Resident memory at each restart of the soak run, so a drift shows at a glance."""
    plt = _pyplot()
    if plt is None or not restarts:
        return None
    fig, ax = plt.subplots(figsize=(7, 4))
    xs = [r["restart"] for r in restarts]
    ax.plot(xs, [r["rss_kib"] / 1024.0 for r in restarts], marker="o", color="#2b7bd9",
            label="after the run's episodes (before the restart)")
    starts = [(r["restart"], r["rss_start_kib"] / 1024.0) for r in restarts if r.get("rss_start_kib")]
    if starts:
        ax.plot([x for x, _ in starts], [y for _, y in starts], marker="s", color="#999999", linestyle="--",
                label="after start-up")
    ax.legend(loc="lower right")
    ax.set_xlabel("run of the executable (%s episodes each)" % restarts[0].get("episodes", "?"))
    ax.set_ylabel("resident memory, MiB")
    ax.set_title("Soak run: resident memory at each restart")
    ax.set_ylim(bottom=0)
    from matplotlib.ticker import MaxNLocator
    ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)
    return path
