#include "data/placa_automacao_req_resp.h"

#include "common/calendario.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/erro_prefixado.h"

#include <QDateTime>

namespace {

// The table keeps a timestamp; the text "DD/MM/YYYY HH:MM:SS" is bound as one, so the engine
// never reads the day as the month.
ValorSQL momentoReqResp(const QString& texto) {
    return QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace

TPlacaAutomacaoReqResp::TPlacaAutomacaoReqResp(Conexao* conexao) : TBDPadrao(conexao) {}

TPlacaAutomacaoReqResp::~TPlacaAutomacaoReqResp() = default;

void TPlacaAutomacaoReqResp::AtribuirCampos() {
    ComPrefixoDeErro(QStringLiteral("Falha ao atribuir campos: "), [&] {
        Consulta& q = QueryIniciada();
        INDEXFIELD = CampoInteiro("INDEXFIELD");
        DATAHORA_REQUISICAO = CampoTexto("DATAHORA_REQUISICAO");
        CHAVE = CampoTexto("CHAVE");
        RESULTADO = CampoTexto("RESULTADO");
        REQ_FILE = CampoTexto("REQ_FILE");
        RESP_FILE = CampoTexto("RESP_FILE");
        const auto linhas = [](const QString& t) {
            QString s = t;
            s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            return s.isEmpty() ? QStringList() : s.split('\n');
        };
        REQ = linhas(CampoTexto("REQ"));
        RESP = linhas(CampoTexto("RESP"));
        const int32_t placaId = CampoInteiro("PLACA_AUTOMACAO_MAIN_ID");
        Placa.reset();
        Placa = TPlacaAutomacaoMain::ObterPorId(placaId, q.conexao());
    });
}

void TPlacaAutomacaoReqResp::Grave() {
    ComPrefixoDeErro(QStringLiteral("Falha ao gravar registro na base de dados: "), [&] {
        Consulta& q = QueryIniciada();
        if (!Placa) throw ExcecaoBD(QStringLiteral("É necessário informar a placa de automação"));
        if (Placa->INDEXFIELD < 1)
            throw ExcecaoBD(QStringLiteral("A placa de automação informada ainda não foi gravada na base de dados"));
        if (INDEXFIELD == 0) {
            INDEXFIELD = BD().FB_ProximoGenID(q, QStringLiteral("GEN_PLACA_AUTOMACAO_REQ_RESP"));
            if (INDEXFIELD < 1) {
                INDEXFIELD = 0;
                throw ExcecaoBD(ErroNovaSequencia);
            }
        }
        Execute(q,
                {"update", "or", "insert into PLACA_AUTOMACAO_REQ_RESP (", "  INDEXFIELD, PLACA_AUTOMACAO_MAIN_ID,",
                 "  DATAHORA_REQUISICAO, CHAVE, RESULTADO, REQ_FILE, REQ, RESP_FILE, RESP", ") values (",
                 "  :INDEXFIELD, :PLACA_AUTOMACAO_MAIN_ID, :DATAHORA_REQUISICAO, :CHAVE, :RESULTADO,",
                 "  :REQ_FILE, :REQ, :RESP_FILE, :RESP", ") matching (INDEXFIELD)"},
                {{"INDEXFIELD", INDEXFIELD},
                 {"PLACA_AUTOMACAO_MAIN_ID", Placa->INDEXFIELD},
                 {"DATAHORA_REQUISICAO", momentoReqResp(DATAHORA_REQUISICAO)},
                 {"CHAVE", CHAVE},
                 {"RESULTADO", RESULTADO},
                 {"REQ_FILE", REQ_FILE},
                 {"REQ", REQ.join(QLatin1String("\r\n"))},
                 {"RESP_FILE", RESP_FILE},
                 {"RESP", RESP.join(QLatin1String("\r\n"))}});
    });
}

void TPlacaAutomacaoReqResp::AbraPorChave(const QString& chave) {
    ComPrefixoDeErro(QStringLiteral("Falha ao carregar registro pela chave: "), [&] {
        Abra(QueryIniciada(), {"select *", "from PLACA_AUTOMACAO_REQ_RESP", "where CHAVE = :CHAVE"},
             {{"CHAVE", chave}});
    });
}

void TPlacaAutomacaoReqResp::Apague() {
    ComPrefixoDeErro(QStringLiteral("Falha ao apagar registro de requisição: "), [&] {
        Execute(QueryIniciada(), {"delete from PLACA_AUTOMACAO_REQ_RESP where INDEXFIELD = :INDEXFIELD"},
                {{"INDEXFIELD", INDEXFIELD}});
    });
}

std::unique_ptr<TPlacaAutomacaoReqResp> TPlacaAutomacaoReqResp::CarreguePorChave(const QString& chave,
                                                                                 Conexao* conexao) {
    return ComPrefixoDeErro(QStringLiteral("Falha ao obter registro pela chave: "), [&] {
        auto r = std::make_unique<TPlacaAutomacaoReqResp>(conexao);
        r->AbraPorChave(chave);
        if (r->Vazio()) return std::unique_ptr<TPlacaAutomacaoReqResp>();
        r->LerRegistro();
        return r;
    });
}

QString TPlacaAutomacaoReqResp::DataHora(int32_t diaSerial, int segundos) {
    return DiaSerialToData(diaSerial) + ' ' + SegundosToHora(segundos);
}

void TPlacaAutomacaoReqResp::ApagueAntigos(Conexao* conexao) {
    ComPrefixoDeErro(QStringLiteral("Falha ao apagar requisições com mais de 30 dias: "), [&] {
        ConsultaPtr q = BD().FB_PrepararQuery(conexao);
        q->definaSQL(QStringLiteral("delete from PLACA_AUTOMACAO_REQ_RESP where DATAHORA_REQUISICAO < :DATAHORA_REQUISICAO"));
        const QDateTime agora = relogio().agora();
        const QString limite =
            DataHora(SubtraiaMesesDiaSerial(ReturnDiaSerialHoje(), 1), agora.time().msecsSinceStartOfDay() / 1000);
        Parametro(*q, "DATAHORA_REQUISICAO", momentoReqResp(limite));
        if (!BD().FB_ExecSQL_SQL(*q)) throw ExcecaoBD(QStringLiteral("Impossível gravar alterações na base de dados"));
    });
}
