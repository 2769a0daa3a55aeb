#include "data/placa_automacao.h"

#include "common/texto.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/erro_prefixado.h"

namespace {

const QString PrefixoAtribuir = QStringLiteral("Falha ao atribuir campos: ");
const QString PrefixoGravar = QStringLiteral("Falha ao gravar registro na base de dados: ");
const QString PrefixoDeletarTodos = QStringLiteral("Falha ao deletar todos registros: ");

// A new record on the connection holding the first row of its load, or none.
template <typename Registro, typename Carregue>
std::unique_ptr<Registro> Obtenha(Conexao* conexao, Carregue carregue, Transacao* transacao = nullptr) {
    auto registro = std::make_unique<Registro>(conexao);
    if (transacao && registro->consulta()) registro->consulta()->definaTransacao(transacao);
    carregue(*registro);
    if (registro->Vazio()) return nullptr;
    registro->LerRegistro();
    return registro;
}

// Marks every row of the table deleted; the statement's failure is logged by FB_ExecSQL_SQL.
void MarqueTodosDeletados(Conexao* conexao, Transacao* transacao, const QString& tabela,
                          const QString& erroGravar) {
    ComPrefixoDeErro(PrefixoDeletarTodos, [&] {
        ConsultaPtr consulta = BD().FB_PrepararQuery(conexao);
        if (transacao) consulta->definaTransacao(transacao);
        consulta->definaSQL(QStringLiteral("update %1 set DELETED = :DELETED").arg(tabela));
        if (!consulta->parametro(QStringLiteral("DELETED"), BoolToTF(true)))
            throw ExcecaoBD(consulta->erro().texto());
        if (!BD().FB_ExecSQL_SQL(*consulta)) throw ExcecaoBD(erroGravar);
    });
}

// Takes the next id of the generator on the record's query; 0 or less is a failure.
int32_t NovoId(Consulta& consulta, const QString& generator) {
    const int32_t id = BD().FB_ProximoGenID(consulta, generator);
    if (id < 1) throw ExcecaoBD(ErroNovaSequencia);
    return id;
}

}  // namespace

// --- Boards ---

TPlacaAutomacaoMain::TPlacaAutomacaoMain(Conexao* conexao) : TBDPadrao(conexao) {}

void TPlacaAutomacaoMain::AtribuirCampos() {
    ComPrefixoDeErro(PrefixoAtribuir, [&] {
        QueryIniciada();
        INDEXFIELD = CampoInteiro("INDEXFIELD");
        DELETED = CampoBooleano("DELETED");
        NUMERO = CampoInteiro("NUMERO");
    });
}

void TPlacaAutomacaoMain::Gravar() {
    ComPrefixoDeErro(PrefixoGravar, [&] {
        Consulta& q = QueryIniciada();
        if (INDEXFIELD == 0) INDEXFIELD = NovoId(q, QStringLiteral("GEN_PLACA_AUTOMACAO_MAIN"));
        Execute(q,
                {"update", "or", "insert into PLACA_AUTOMACAO_MAIN (", "  INDEXFIELD,",
                 "  DELETED,", "  NUMERO", ") values (", "  :INDEXFIELD,", "  :DELETED,",
                 "  :NUMERO", ") matching (INDEXFIELD)"},
                {{"INDEXFIELD", INDEXFIELD}, {"DELETED", BoolToTF(DELETED)}, {"NUMERO", NUMERO}});
    });
}

void TPlacaAutomacaoMain::CarregarPorId(int32_t id) {
    ComPrefixoDeErro(QStringLiteral("Falha ao carregar registro pelo identificador: "), [&] {
        Abra(QueryIniciada(),
             {"select *", "from PLACA_AUTOMACAO_MAIN", "where INDEXFIELD = :INDEXFIELD"},
             {{"INDEXFIELD", id}});
    });
}

void TPlacaAutomacaoMain::CarregarPorNumero(int32_t numero) {
    ComPrefixoDeErro(QStringLiteral("Falha ao carregar registro pela chave: "), [&] {
        Abra(QueryIniciada(), {"select *", "from PLACA_AUTOMACAO_MAIN", "where NUMERO = :NUMERO"},
             {{"NUMERO", numero}});
    });
}

void TPlacaAutomacaoMain::CarregarPorDelecao(bool deleted) {
    ComPrefixoDeErro(QStringLiteral("Falha ao carregar registros por deleção: "), [&] {
        Abra(QueryIniciada(), {"select *", "from PLACA_AUTOMACAO_MAIN", "where DELETED = :DELETED"},
             {{"DELETED", BoolToTF(deleted)}});
    });
}

std::unique_ptr<TPlacaAutomacaoMain> TPlacaAutomacaoMain::ObterPorId(int32_t id, Conexao* conexao,
                                                                     Transacao* transacao) {
    return ComPrefixoDeErro(QStringLiteral("Falha ao obter registro pelo identificador: "), [&] {
        return Obtenha<TPlacaAutomacaoMain>(
            conexao, [&](TPlacaAutomacaoMain& p) { p.CarregarPorId(id); }, transacao);
    });
}

std::unique_ptr<TPlacaAutomacaoMain> TPlacaAutomacaoMain::ObterPorNumero(int32_t numero,
                                                                         Conexao* conexao,
                                                                         Transacao* transacao) {
    return ComPrefixoDeErro(QStringLiteral("Falha ao obter registro pelo identificador: "), [&] {
        return Obtenha<TPlacaAutomacaoMain>(
            conexao, [&](TPlacaAutomacaoMain& p) { p.CarregarPorNumero(numero); }, transacao);
    });
}

void TPlacaAutomacaoMain::DeletarTodos(Conexao* conexao) { DeletarTodosNaTransacao(conexao, nullptr); }

void TPlacaAutomacaoMain::DeletarTodosNaTransacao(Conexao* conexao, Transacao* transacao) {
    MarqueTodosDeletados(conexao, transacao, QStringLiteral("PLACA_AUTOMACAO_MAIN"),
                         QStringLiteral("Impossível gravar os dados na base de dados"));
}

// --- Nozzle code map ---

namespace {

const QString ErroInformePlaca = QStringLiteral("É necessário informar a placa de automação");

}  // namespace

TPlacaAutomacaoConversaoHexa::TPlacaAutomacaoConversaoHexa(Conexao* conexao) : TBDPadrao(conexao) {}

TPlacaAutomacaoConversaoHexa::~TPlacaAutomacaoConversaoHexa() = default;

void TPlacaAutomacaoConversaoHexa::AtribuirCampos() {
    ComPrefixoDeErro(PrefixoAtribuir, [&] {
        Consulta& q = QueryIniciada();
        INDEXFIELD = CampoInteiro("INDEXFIELD");
        DELETED = CampoBooleano("DELETED");
        HEXA_FISICO = CampoTexto("HEXA_FISICO");
        HEXA_PEMU = CampoTexto("HEXA_PEMU");
        const int32_t placaId = CampoInteiro("PLACA_AUTOMACAO_MAIN_ID");
        PlacaAutomacaoMain.reset();
        PlacaAutomacaoMain = TPlacaAutomacaoMain::ObterPorId(placaId, q.conexao(), q.transacao());
    });
}

void TPlacaAutomacaoConversaoHexa::Gravar() {
    ComPrefixoDeErro(PrefixoGravar, [&] {
        if (!PlacaAutomacaoMain) throw ExcecaoBD(ErroInformePlaca);
        if (PlacaAutomacaoMain->INDEXFIELD < 1)
            throw ExcecaoBD(QStringLiteral(
                "A placa de automação informada ainda não foi gravada na base de dados"));
        Consulta& q = QueryIniciada();
        if (INDEXFIELD == 0) INDEXFIELD = NovoId(q, QStringLiteral("GEN_PLACA_AUT_CONVERSAO_HEXA"));
        Execute(q,
                {"update", "or", "insert into PLACA_AUTOMACAO_CONVERSAO_HEXA (", "  INDEXFIELD,",
                 "  DELETED,", "  PLACA_AUTOMACAO_MAIN_ID,", "  HEXA_FISICO,", "  HEXA_PEMU",
                 ") values (", "  :INDEXFIELD,", "  :DELETED,", "  :PLACA_AUTOMACAO_MAIN_ID,",
                 "  :HEXA_FISICO,", "  :HEXA_PEMU", ") matching (INDEXFIELD)"},
                {{"INDEXFIELD", INDEXFIELD},
                 {"DELETED", BoolToTF(DELETED)},
                 {"PLACA_AUTOMACAO_MAIN_ID", PlacaAutomacaoMain->INDEXFIELD},
                 {"HEXA_FISICO", HEXA_FISICO},
                 {"HEXA_PEMU", HEXA_PEMU}});
    });
}

void TPlacaAutomacaoConversaoHexa::CarregarPorPlacaEHexaFisico(int32_t placaId,
                                                               const QString& hexaFisico) {
    ComPrefixoDeErro(
        QStringLiteral("Falha ao carregar registro pela placa de automação e hexa físico: "), [&] {
            Consulta& q = QueryIniciada();
            if (placaId < 1) throw ExcecaoBD(ErroInformePlaca);
            if (aparadoControles(hexaFisico).isEmpty())
                throw ExcecaoBD(QStringLiteral("É necessário informar o hexa físico"));
            Abra(q,
                 {"select *", "from PLACA_AUTOMACAO_CONVERSAO_HEXA",
                  "where PLACA_AUTOMACAO_MAIN_ID = :PLACA_AUTOMACAO_MAIN_ID and",
                  "      HEXA_FISICO = :HEXA_FISICO"},
                 {{"PLACA_AUTOMACAO_MAIN_ID", placaId}, {"HEXA_FISICO", hexaFisico}});
        });
}

void TPlacaAutomacaoConversaoHexa::CarregarPorHexaPemu(const QString& hexaPemu) {
    ComPrefixoDeErro(QStringLiteral("Falha ao carregar registro pelo hexa PEMU: "), [&] {
        Consulta& q = QueryIniciada();
        if (aparadoControles(hexaPemu).isEmpty())
            throw ExcecaoBD(QStringLiteral("É necessário informar o hexa PEMU"));
        Abra(q, {"select *", "from PLACA_AUTOMACAO_CONVERSAO_HEXA", "where HEXA_PEMU = :HEXA_PEMU"},
             {{"HEXA_PEMU", hexaPemu}});
    });
}

std::unique_ptr<TPlacaAutomacaoConversaoHexa>
TPlacaAutomacaoConversaoHexa::ObterPorPlacaEHexaFisico(int32_t placaId, const QString& hexaFisico,
                                                       Conexao* conexao, Transacao* transacao) {
    return ComPrefixoDeErro(
        QStringLiteral("Falha ao obter registro pela placa de automação e hexa físico: "), [&] {
            return Obtenha<TPlacaAutomacaoConversaoHexa>(
                conexao, [&](TPlacaAutomacaoConversaoHexa& m) {
                    m.CarregarPorPlacaEHexaFisico(placaId, hexaFisico);
                },
                transacao);
        });
}

std::unique_ptr<TPlacaAutomacaoConversaoHexa> TPlacaAutomacaoConversaoHexa::ObterPorHexaPemu(
    const QString& hexaPemu, Conexao* conexao) {
    return ComPrefixoDeErro(QStringLiteral("Falha ao obter registro pelo hexa PEMU: "), [&] {
        return Obtenha<TPlacaAutomacaoConversaoHexa>(
            conexao, [&](TPlacaAutomacaoConversaoHexa& m) { m.CarregarPorHexaPemu(hexaPemu); });
    });
}

void TPlacaAutomacaoConversaoHexa::DeletarTodos(Conexao* conexao) { DeletarTodosNaTransacao(conexao, nullptr); }

void TPlacaAutomacaoConversaoHexa::DeletarTodosNaTransacao(Conexao* conexao, Transacao* transacao) {
    MarqueTodosDeletados(conexao, transacao, QStringLiteral("PLACA_AUTOMACAO_CONVERSAO_HEXA"),
                         QStringLiteral("Falha ao gravar dados na base de dados"));
}
