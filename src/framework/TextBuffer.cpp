/*
 * Stores an entry's text in a std::string behind GTK's GtkEntryBuffer interface. The class setup
 * puts four functions in place of the parent's, so GTK's reads and edits arrive here. Positions
 * come in characters while the string is indexed in bytes, so both edits convert them, and they
 * change the text and the character count together before they emit their signal.
 */
#include "framework/TextBuffer.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

namespace {

struct FwTextBuffer {
  GtkEntryBuffer parent;
  // A pointer, because GObject allocates the instance without running C++ constructors;
  // fw_text_buffer_init makes the string and Finalize deletes it.
  std::string* text;  // UTF-8
  guint chars;
};

struct FwTextBufferClass {
  GtkEntryBufferClass parent_class;
};

G_DEFINE_TYPE(FwTextBuffer, fw_text_buffer, GTK_TYPE_ENTRY_BUFFER)

FwTextBuffer* Self(GtkEntryBuffer* buffer) { return reinterpret_cast<FwTextBuffer*>(buffer); }

// chars must not go past the end of the text, so callers clamp first. In "éa", character 1 starts
// at byte 2.
std::size_t ByteOffset(const std::string& text, guint chars) {
  const char* begin = text.c_str();
  return static_cast<std::size_t>(g_utf8_offset_to_pointer(begin, chars) - begin);
}

const gchar* GetText(GtkEntryBuffer* buffer, gsize* n_bytes) {
  FwTextBuffer* self = Self(buffer);
  if (n_bytes) *n_bytes = self->text->size();
  return self->text->c_str();
}

guint GetLength(GtkEntryBuffer* buffer) { return Self(buffer)->chars; }

guint InsertText(GtkEntryBuffer* buffer, guint position, const gchar* chars, guint n_chars) {
  FwTextBuffer* self = Self(buffer);
  position = std::min(position, self->chars);
  const std::size_t n_bytes = static_cast<std::size_t>(g_utf8_offset_to_pointer(chars, n_chars) - chars);
  self->text->insert(ByteOffset(*self->text, position), chars, n_bytes);
  self->chars += n_chars;
  gtk_entry_buffer_emit_inserted_text(buffer, position, chars, n_chars);
  return n_chars;
}

guint DeleteText(GtkEntryBuffer* buffer, guint position, guint n_chars) {
  FwTextBuffer* self = Self(buffer);
  position = std::min(position, self->chars);
  // With 5 characters, position 3 and n_chars 10 leave 2 to delete. Position is at most chars by
  // now, so the unsigned subtraction cannot wrap.
  n_chars = std::min(n_chars, self->chars - position);
  if (n_chars == 0) return 0;
  const std::size_t from = ByteOffset(*self->text, position);
  const std::size_t to = from + ByteOffset(self->text->substr(from), n_chars);
  self->text->erase(from, to - from);
  self->chars -= n_chars;
  gtk_entry_buffer_emit_deleted_text(buffer, position, n_chars);
  return n_chars;
}

void Finalize(GObject* object) {
  delete reinterpret_cast<FwTextBuffer*>(object)->text;
  G_OBJECT_CLASS(fw_text_buffer_parent_class)->finalize(object);
}

void fw_text_buffer_init(FwTextBuffer* self) {
  self->text = new std::string;
  self->chars = 0;
}

void fw_text_buffer_class_init(FwTextBufferClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = Finalize;
  GtkEntryBufferClass* buffer_class = GTK_ENTRY_BUFFER_CLASS(klass);
  buffer_class->get_text = GetText;
  buffer_class->get_length = GetLength;
  buffer_class->insert_text = InsertText;
  buffer_class->delete_text = DeleteText;
}

}  // namespace

namespace fw {

Glib::RefPtr<Gtk::EntryBuffer> CreateUnboundedTextBuffer() {
  auto* buffer = static_cast<GtkEntryBuffer*>(g_object_new(fw_text_buffer_get_type(), nullptr));
  return Glib::wrap(buffer);  // takes over the reference made here
}

}  // namespace fw
