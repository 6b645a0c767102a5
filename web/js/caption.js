// A window caption such as "控制(&C)" as DOM nodes, the letter after "&" marked.
export function captionNodes(caption) {
  const nodes = [];
  const at = caption.indexOf('&');
  if (at < 0 || at + 1 >= caption.length) {
    nodes.push(document.createTextNode(caption.replaceAll('&', '')));
    return nodes;
  }
  nodes.push(document.createTextNode(caption.slice(0, at)));
  const key = document.createElement('span');
  key.className = 'accel';
  key.textContent = caption[at + 1];
  nodes.push(key);
  nodes.push(document.createTextNode(caption.slice(at + 2)));
  return nodes;
}
