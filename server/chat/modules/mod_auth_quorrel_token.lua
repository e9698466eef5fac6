-- Login with a signed, expiring token for exactly one user id (format in ../README.md):
--   qt1.<userId>.<expiry unix seconds>.<lower-case hex HMAC-SHA256(key, "qt1.<userId>.<expiry>")>
-- SASL PLAIN carries the user id as the username and the token as the password. The key is read
-- from the file named by the setting quorrel_token_key_file; without a usable key every login is
-- refused.
local hashes = require "util.hashes";
local new_sasl = require "util.sasl".new;

local key_file = module:get_option_string("quorrel_token_key_file");
local max_token_length = 256;

local function read_key()
	if not key_file then
		module:log("error", "quorrel_token_key_file is not set: every login is refused");
		return nil;
	end
	local file, err = io.open(key_file, "r");
	if not file then
		module:log("error", "cannot read the token key: %s", err);
		return nil;
	end
	local key = (file:read("*a") or ""):match("^%s*(.-)%s*$");
	file:close();
	if #key < 32 then
		module:log("error", "the token key in %s is shorter than 32 characters: every login is refused", key_file);
		return nil;
	end
	return key;
end

local key = read_key();

-- True when the token names exactly this user id, has not expired and carries the key's signature.
local function token_is_valid(username, token)
	if not key or type(username) ~= "string" or type(token) ~= "string" or #token > max_token_length then
		return false;
	end
	local user_id, expiry, signature = token:match("^qt1%.([a-z0-9_%-]+)%.(%d+)%.([0-9a-f]+)$");
	if not user_id or #user_id > 64 or user_id ~= username then return false; end
	if #expiry > 15 or tonumber(expiry) <= os.time() then return false; end
	if #signature ~= 64 then return false; end
	local expected = hashes.hmac_sha256(key, "qt1." .. user_id .. "." .. expiry, true);
	return hashes.equals(expected, signature);
end

local provider = {};

function provider.test_password(username, password)
	return token_is_valid(username, password);
end

-- Accounts are not stored: whoever holds a valid token for an id is that user.
function provider.user_exists(username)
	return type(username) == "string" and username:match("^[a-z0-9_%-]+$") ~= nil and #username <= 64;
end

function provider.users()
	return function() return nil; end;
end

function provider.set_password()
	return nil, "Passwords are tokens issued elsewhere";
end

function provider.create_user()
	return nil, "Accounts are not created here";
end

function provider.delete_user()
	return nil, "Accounts are not deleted here";
end

function provider.get_sasl_handler()
	return new_sasl(module.host, {
		plain_test = function(_, username, password)
			local valid = token_is_valid(username, password);
			if not valid then
				module:log("info", "refused a login for %q", tostring(username):sub(1, 64));
			end
			return valid, valid;
		end;
	});
end

module:provides("auth", provider);
