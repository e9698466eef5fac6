-- Game rooms on the multi-user chat component:
-- * the occupant limit is chosen by the room's creator in the configuration form it submits at
--   once (muc#roomconfig_maxusers); until then the room stays locked and others are told
--   item-not-found, so they try the same name again; a full room refuses with
--   service-unavailable;
-- * an occupant's nickname must be its own account name, so nobody speaks under another id;
-- * only users of the parent host take part.
local st = require "util.stanza";
local jid = require "util.jid";

local parent_host = module:get_option_string("quorrel_user_host", (module.host:gsub("^[^%.]+%.", "")));
local default_limit = module:get_option_number("quorrel_room_default_limit", 100);
local most_allowed = module:get_option_number("quorrel_room_max_limit", 100);

local function room_limit(room)
	return room._data.quorrel_limit or default_limit;
end

local function occupant_count(room)
	local count = 0;
	for _ in room:each_occupant() do count = count + 1; end
	return count;
end

-- The nickname is the resource of the occupant address; the account is the node of the sender.
local function nick_is_account(stanza, occupant_nick)
	local node, host = jid.split(stanza.attr.from);
	return host == parent_host and node ~= nil and jid.resource(occupant_nick) == node;
end

module:hook("muc-occupant-pre-join", function(event)
	local room, stanza = event.room, event.stanza;
	if not nick_is_account(stanza, event.occupant.nick) then
		event.origin.send(st.error_reply(stanza, "modify", "not-acceptable", "The nickname must be the account name", room.jid));
		return true;
	end
	if not event.is_new_room and occupant_count(room) >= room_limit(room) then
		event.origin.send(st.error_reply(stanza, "cancel", "service-unavailable", "The room is full", room.jid));
		return true;
	end
end, 20);

module:hook("muc-occupant-pre-change", function(event)
	if event.dest_occupant and not nick_is_account(event.stanza, event.dest_occupant.nick) then
		event.origin.send(st.error_reply(event.stanza, "modify", "not-acceptable", "The nickname must be the account name", event.room.jid));
		return true;
	end
end, 20);

module:hook("muc-config-form", function(event)
	table.insert(event.form, {
		name = "muc#roomconfig_maxusers";
		type = "text-single";
		label = "Most occupants";
		datatype = "xs:integer";
		value = tostring(room_limit(event.room));
	});
end, 70);

module:hook("muc-config-submitted/muc#roomconfig_maxusers", function(event)
	local limit = tonumber(event.value);
	if not limit or limit ~= math.floor(limit) or limit < 1 or limit > most_allowed then
		return;
	end
	event.room._data.quorrel_limit = limit;
end);
