// The sound: the program's tones played on the audio clock. Browsers allow
// sound only after a user gesture; the first one starts it.

/**
 * @returns {{ unlock: () => void, rate: () => number, frame: () => number,
 *             play: (samples: Int16Array, startFrame: number) => void, silence: () => void }}
 */
export function sound() {
  /** @type {AudioContext | null} */
  let audio = null;
  /** @type {Set<AudioBufferSourceNode>} */
  const sounding = new Set();
  return {
    unlock() {
      if (!audio) {
        const Context = window.AudioContext || /** @type {any} */ (window).webkitAudioContext;
        if (!Context) return;
        try { audio = new Context(); } catch (error) { return; }
      }
      if (audio && audio.state === "suspended") audio.resume().catch(() => {});
    },
    rate: () => (audio && audio.state === "running" ? audio.sampleRate : 0),
    frame: () => (audio ? audio.currentTime * audio.sampleRate : 0),
    play(samples, startFrame) {
      if (!audio) return;
      const buffer = audio.createBuffer(1, samples.length, audio.sampleRate);
      const channel = buffer.getChannelData(0);
      for (let index = 0; index < samples.length; ++index) channel[index] = samples[index] / 32768;
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.destination);
      source.onended = () => sounding.delete(source);
      sounding.add(source);
      source.start(startFrame / audio.sampleRate);
    },
    silence() {
      for (const source of sounding) { try { source.stop(); } catch (error) { /* ended already */ } }
      sounding.clear();
    },
  };
}
