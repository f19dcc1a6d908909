-- Drives litls from Neovim's own language-server client: starts the
-- server on a LIT file, waits for its diagnostics, asks for a definition,
-- references, hover, symbols and completion, and writes every answer as
-- JSON. Run as: LITLS=... LIT_SOURCE=... ANSWERS=... nvim --headless -u NONE
-- -i NONE -n -c 'luafile nvim_client.lua'
local litls = os.getenv('LITLS')
local source = os.getenv('LIT_SOURCE')
local answers_file = os.getenv('ANSWERS')

vim.cmd('edit ' .. vim.fn.fnameescape(source))
local buf = vim.api.nvim_get_current_buf()
local uri = vim.uri_from_bufnr(buf)
local published = {}
local exit_code = nil

local client_id = vim.lsp.start_client({
  name = 'litls',
  cmd = { litls },
  root_dir = vim.fn.fnamemodify(source, ':h'),
  handlers = {
    ['textDocument/publishDiagnostics'] = function(err, result, ctx, config)
      published[result.uri] = result.diagnostics
      vim.lsp.diagnostic.on_publish_diagnostics(err, result, ctx, config)
    end,
  },
  on_exit = function(code) exit_code = code end,
})
vim.lsp.buf_attach_client(buf, client_id)
vim.wait(10000, function() return published[uri] ~= nil end, 10)

local answers = { diagnostics = published[uri] or vim.NIL }

-- The line and column (from 0) of the first occurrence of text.
local function find(text)
  for l, line in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, false)) do
    local c = line:find(text, 1, true)
    if c then return l - 1, c - 1 end
  end
  error('not in the source: ' .. text)
end

local function ask(method, line, character, extra)
  local params = { textDocument = { uri = uri }, position = { line = line, character = character } }
  for k, v in pairs(extra or {}) do params[k] = v end
  local replies = vim.lsp.buf_request_sync(buf, method, params, 5000)
  local reply = replies and replies[client_id]
  if not reply then return { timeout = true } end
  if reply.err then return { error = reply.err } end
  if reply.result == nil then return vim.NIL end
  return reply.result
end

local l, c = find('@<Clear the sieve@>')
answers.definition_section = ask('textDocument/definition', l, c + 3)
l, c = find('@<Global variables@>')
answers.references_section = ask('textDocument/references', l, c + 3,
  { context = { includeDeclaration = true } })
l, c = find('i*i<=max_n')
answers.hover_macro = ask('textDocument/hover', l, c + 6)
answers.definition_macro = ask('textDocument/definition', l, c + 6)
l, c = find('mark(0)')
answers.definition_parametric = ask('textDocument/definition', l, c + 1)
l, c = find('@<Clear...@>=')
answers.hover_section = ask('textDocument/hover', l, c + 3)
l, c = find('@i bitset')
answers.definition_include = ask('textDocument/definition', l, c + 1)
answers.symbols = ask('textDocument/documentSymbol', 0, 0)

-- Typing "@<Pr" in the program's code part.
l = find('@<Print the primes@>;')
vim.api.nvim_buf_set_lines(buf, l + 1, l + 1, false, { '@<Pr' })
vim.wait(500)
answers.completion = ask('textDocument/completion', l + 1, 4)
answers.diagnostics_after_edit = published[uri] or vim.NIL

vim.lsp.stop_client(client_id)
vim.wait(5000, function() return exit_code ~= nil end, 10)
answers.exit_code = exit_code or vim.NIL

local f = assert(io.open(answers_file, 'w'))
f:write(vim.fn.json_encode(answers))
f:close()
vim.cmd('qa!')
