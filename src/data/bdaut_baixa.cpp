// The automation data module: settlement of the fuelings of a stored coupon, its undo, and the
// lookups around them (coupon number, fueling by key, plant owner, fuel losses).
#include "data/bdaut.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/valores.h"

#include <QDateTime>

namespace {

bool conectado() { return frmMain().BDAutConectado; }

// The ids of a list of wrapped fields that are numbers above 0.
// The settlement's lists come framed ("þ1þþ2þ"), the undo's of a cancelled coupon ended ("1þ2þ"):
// both read as the numbers between the delimiters.
QList<int32_t> idsDaLista(const QString& ids) {
    QList<int32_t> lista;
    const QStringList campos = ids.split(DelimitadorCampos, Qt::SkipEmptyParts);
    for (const QString& c : campos)
        if (const int32_t id = c.trimmed().toInt(); id > 0) lista << id;
    return lista;
}

const QString CaixaBaixa = QStringLiteral(
    "(TBDAut.RealizeBaixaAbastecimentos) ATENÇÃO!\rErro SQL ao requisitar baixa do abastecimento registrado no cupom "
    "fiscal! Entre em contato com o administrador antes de emitir novos cupons fiscais!");

// Columns of a fueling copied back from the history table, besides those the undo resets.
const char* const ColunasDevolvidas[] = {
    "INDEXFIELD", "ORIGEM", "BOMBA_MECANICA", "DATA", "HORA", "BICO", "PPL", "VOLUME", "VALOR",
    "TEMPO_ABASTECIMENTO", "ENCERRANTE", "NUMERO_REGISTRO", "OWNER", "CODIGO_VENDEDOR", "STATUS",
    "CHAVE_ABASTECIMENTO", "ENCERRANTE_INICIAL", "SYNC_INTEGRACAO", "TABELA_PRECO", "PPL_ORIGINAL",
    "VALOR_ORIGINAL", "VALOR_PAGO", "CONSUMIDOR_ID", "PLACA", "KM", "REQUISICAO_ID", "FIDELIDADE_PTS",
    "RFID_VENDEDOR", "MODALIDADE_PGTO",
};

}  // namespace

void TBDAut::garantaConexao(bool registrar) {
    TBD& bd = BD();
    Conexao* conexao = bd.FB_ConexaoAUTDaThread();
    // A worker thread checks and replaces its own connection itself.
    if (conexao != &bd.IB_ConnectionAUT || bd.FB_ConexaoValida(conexao)) return;
    if (registrar)
        frmMain().SystemLog(
            QStringLiteral("Conexão com o banco de dados da automação perdida! Tentativa 0 de 10 de RECONEXÃO"));
    frmMain().ProcessandoAbrirSemBarra(QStringLiteral(
        "CONEXÃO COM O BANCO DE DADOS DA AUTOMAÇÃO PERDIDA!\rTentativa 0 de 10 de RECONEXÃO, aguarde..."));
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        if (Aguarde) Aguarde(1000);
        if (bd.FB_CONNECT_AUT(false)) break;
    }
    frmMain().ProcessandoFechar();
}

bool TBDAut::RealizeBaixaAbastecimentos(bool somenteLista, const QString& ids, int32_t cupom) {
    if (!conectado() && ids.isEmpty()) return true;
    const QList<int32_t> lista = idsDaLista(ids);
    const bool marcados = conectado() && !somenteLista;
    if (!marcados && lista.isEmpty()) return true;
    garantaConexao(true);

    int32_t dia = 0, minutos = 0;
    if (DataHoraAutomacao) DataHoraAutomacao(dia, minutos);
    int32_t coo = 0;
    if (cupom > 0) NumeroCOODoCupom(cupom, coo);

    TBD& bd = BD();
    const EstadoMain& e = frmMain();
    ConsultaPtr q;
    TransacaoPtr t;
    crieQueryAut(q, t);
    // Everything in one transaction: a failed statement leaves no fueling settled.
    const auto falhe = [&](const QString& linhaLog) {
        bd.FB_RollbackSilencioso(*t);
        frmMain().CaixaLog(0, linhaLog);
        MostreMensagem(CaixaBaixa);
        return false;
    };
    const auto baixe = [&](const QString& onde, const char* chave, int32_t valor, bool reservaDoPDV) {
        QStringList sql{QStringLiteral("UPDATE ABASTECIMENTOS SET DELETED = 'T', CODIGO_CUPOM_BAIXA = :CUPOM,"),
                        QStringLiteral("       DATA_BAIXA = :DIA, HORA_BAIXA = :MINUTOS,")};
        if (reservaDoPDV) sql << QStringLiteral("       PDV_SELECAO = :PDV,");
        sql << QStringLiteral("       NUMERO_NF = :COO") << QStringLiteral("WHERE ") + onde + QStringLiteral(" AND DELETED <> 'T'");
        q->definaSQL(sql);
        q->parametro(QStringLiteral("CUPOM"), cupom);
        q->parametro(QStringLiteral("DIA"), dia);
        q->parametro(QStringLiteral("MINUTOS"), minutos);
        if (reservaDoPDV) q->parametro(QStringLiteral("PDV"), e.NumeroPDV);
        q->parametro(QStringLiteral("COO"), coo);
        q->parametro(QString::fromLatin1(chave), valor);
        return bd.FB_ExecSQL_SQL(*q);
    };
    if (!bd.FB_StartTransaction(*t))
        return falhe(QStringLiteral("ERRO.1 SQL ao requisitar baixa dos abastecimentos (FB) registrados no cupom fiscal "
                                    "código BD ") +
                     QString::number(cupom));
    if (marcados && !baixe(QStringLiteral("PDV_SELECAO = :MARCA"), "MARCA", e.NumeroPDV + BaseMarcacao, true))
        return falhe(QStringLiteral("ERRO.1 SQL ao requisitar baixa dos abastecimentos (FB) registrados no cupom fiscal "
                                    "código BD ") +
                     QString::number(cupom));
    for (const int32_t id : lista) {
        const QString linha = QStringLiteral("ERRO SQL ao requisitar baixa de abastecimento código BD ") +
                              QString::number(id) + QStringLiteral(" registrado no cupom fiscal código BD ") +
                              QString::number(cupom);
        if (!baixe(QStringLiteral("INDEXFIELD = :ID"), "ID", id, false)) return falhe(linha);
        // Already settled (by this coupon or another) or gone: never settled a second time.
        if (q->linhasAfetadas() != 1)
            return falhe(linha + QStringLiteral(": abastecimento ja baixado ou inexistente"));
    }
    if (!bd.FB_COMMIT(*t))
        return falhe(QStringLiteral("ERRO SQL ao confirmar baixa dos abastecimentos registrados no cupom fiscal código "
                                    "BD ") +
                     QString::number(cupom) + QStringLiteral(": ") + t->erro().texto());
    RegistrarAlteracao();
    return true;
}

bool TBDAut::DesfazerBaixaAbastecimento(const QString& ids) {
    const QList<int32_t> lista = idsDaLista(ids);
    if (lista.isEmpty()) return true;
    garantaConexao(false);
    TBD& bd = BD();
    ConsultaPtr q, leitura;
    TransacaoPtr t;
    crieQueryAut(q, t);
    leitura = std::make_unique<Consulta>(t->conexao(), t.get());
    const auto falhe = [&](const QString& motivo) {
        bd.FB_RollbackSilencioso(*t);
        frmMain().CaixaLog(0, QStringLiteral("ERRO SQL ao desfazer baixa de abastecimentos: ") + motivo);
        return false;
    };
    const auto umaLinha = [&](const char* tabela, int32_t id) {
        leitura->definaSQL(QStringLiteral("select * from %1 where INDEXFIELD = :ID").arg(QLatin1String(tabela)));
        leitura->parametro(QStringLiteral("ID"), id);
        return bd.FB_OpenQuery(*leitura) && leitura->totalLinhas() == 1;
    };
    if (!bd.FB_StartTransaction(*t)) return falhe(t->erro().texto());
    for (const int32_t id : lista) {
        const QString codigo = QString::number(id);
        if (umaLinha("ABASTECIMENTOS", id)) {
            leitura->feche();
            q->definaSQL({QStringLiteral("update ABASTECIMENTOS set DELETED = 'F', CODIGO_CUPOM_BAIXA = 0, DATA_BAIXA = 0,"),
                          QStringLiteral("HORA_BAIXA = 0, PDV_SELECAO = 0, NUMERO_NF = 0 WHERE INDEXFIELD = :ID")});
            q->parametro(QStringLiteral("ID"), id);
            if (!bd.FB_ExecSQL_SQL(*q) || q->linhasAfetadas() != 1) return falhe(codigo);
            continue;
        }
        if (!umaLinha("ABASTECIMENTOS_HISTORICO", id)) {
            // Found in neither table: nothing to undo for it.
            leitura->feche();
            continue;
        }
        QStringList colunas, valores;
        for (const char* c : ColunasDevolvidas) {
            colunas << QString::fromLatin1(c);
            valores << QStringLiteral(":") + QString::fromLatin1(c);
        }
        q->definaSQL({QStringLiteral("insert into ABASTECIMENTOS (DELETED, CODIGO_CUPOM_BAIXA, DATA_BAIXA, HORA_BAIXA, "
                                     "PDV_SELECAO, NUMERO_NF, ") +
                          colunas.join(QStringLiteral(", ")) + ')',
                      QStringLiteral("values ('F', 0, 0, 0, 0, 0, ") + valores.join(QStringLiteral(", ")) + ')'});
        for (const QString& c : colunas) q->parametro(c, leitura->campo(c).valorSQL());
        leitura->feche();
        if (!bd.FB_ExecSQL_SQL(*q) || q->linhasAfetadas() != 1) return falhe(codigo);
        q->definaSQL(QStringLiteral("delete from ABASTECIMENTOS_HISTORICO where INDEXFIELD = :ID"));
        q->parametro(QStringLiteral("ID"), id);
        if (!bd.FB_ExecSQL_SQL(*q) || q->linhasAfetadas() != 1) return falhe(codigo);
    }
    if (!bd.FB_COMMIT(*t)) return falhe(t->erro().texto());
    RegistrarAlteracao();
    return true;
}

bool TBDAut::NumeroCOODoCupom(int32_t cupom, int32_t& coo) {
    coo = 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("select NUMERO_COO "), QStringLiteral("from CUPOM_MAIN "),
                  QStringLiteral("where INDEXFIELD = :INDEXFIELD ")});
    q->parametro(QStringLiteral("INDEXFIELD"), cupom);
    if (!BD().FB_OpenQuery(*q)) {
        MostreInformacao(QStringLiteral("Erro SQL ao retornar o número do cupom fiscal."));
        return false;
    }
    if (q->eof()) return false;
    coo = q->campo(QStringLiteral("NUMERO_COO")).inteiro();
    return true;
}

bool TBDAut::AbastecimentoPorChave(Consulta& consulta, Valor chave) {
    TBD& bd = BD();
    consulta.feche();
    consulta.definaSQL(QStringLiteral("select * from ABASTECIMENTOS_HISTORICO where CHAVE_ABASTECIMENTO = :CHAVE"));
    consulta.parametro(QStringLiteral("CHAVE"), chave);
    if (!bd.FB_OpenQuery(consulta)) return false;
    if (!consulta.eof()) return true;
    consulta.feche();
    consulta.definaSQL(
        QStringLiteral("select * from ABASTECIMENTOS where CHAVE_ABASTECIMENTO = :CHAVE and DELETED <> 'F'"));
    consulta.parametro(QStringLiteral("CHAVE"), chave);
    return bd.FB_OpenQuery(consulta) && !consulta.eof();
}

bool TBDAut::ZerarEncerranteLinha() {
    ConsultaPtr q;
    TransacaoPtr t;
    crieQueryAut(q, t);
    return BD().FB_EXECSQLPROTECTED({QStringLiteral("UPDATE POSICAO_BICO SET ENCERRANTE_LINHA=0 WHERE ENCERRANTE_LINHA<>0")},
                                    *q, *t) &&
           q->linhasAfetadas() > 0;
}

void TBDAut::LerOwnerUsina(int32_t id, QString& texto) {
    texto.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    crieQueryAut(q, t);
    q->definaSQL(QStringLiteral("SELECT * FROM OWNER_USINA WHERE INDEXFIELD = :ID"));
    q->parametro(QStringLiteral("ID"), id);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return;
    const auto campo = [&](const char* nome) { return q->campo(QString::fromLatin1(nome)).texto(); };
    const QStringList campos{
        QStringLiteral("VIZEZUVI.V1"), campo("TIPO"),
        ValorToTextoLivre(q->campo(QStringLiteral("CODIGOVENDACLIENTE")).valor()), campo("PLACA"),
        campo("EQUIPAMENTO"), campo("MODELOVEICULO"), campo("MEDICAO"), campo("LOCALDETRABALHO"),
        campo("OPERACAO"), campo("NOMEFUNCIONARIO"), campo("NOMEFRENTISTA"), campo("CODIGODOVEICULO"),
        campo("COTARESTANTE"), ValorToTexto(q->campo(QStringLiteral("KM")).valor()),
    };
    for (const QString& c : campos) texto += '|' + c + '|';
}

bool TBDAut::LerPerdaCombustivel(int32_t dia, int32_t tanque, Valor volume) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT VOLUME_PERDA FROM PERDACOMB_EVENTO WHERE DATA = :DIA AND TANQUE_LMC = :TANQUE"));
    q->parametro(QStringLiteral("DIA"), dia);
    q->parametro(QStringLiteral("TANQUE"), tanque);
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo())
        if (q->campo(QStringLiteral("VOLUME_PERDA")).valor() >= volume - Valor::deInteiro(1)) return true;
    return false;
}

bool TBDAut::GravarPerdaCombustivel(const QString& relatorio, int32_t tanque, Valor volume) {
    const QDateTime agora = relogio().agora();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("INSERT INTO PERDACOMB_EVENTO (DATA, HORA, MAQUINA, RELATORIO, TANQUE_LMC, VOLUME_PERDA) "
                                 "VALUES "),
                  QStringLiteral("(:DIA, :SEGUNDOS, :MAQUINA, :RELATORIO, :TANQUE, :VOLUME)")});
    q->parametro(QStringLiteral("DIA"), ReturnDiaSerialHoje());
    q->parametro(QStringLiteral("SEGUNDOS"), agora.time().msecsSinceStartOfDay() / 1000);
    q->parametro(QStringLiteral("MAQUINA"), frmMain().NomeMaquina.left(30).toUpper());
    q->parametro(QStringLiteral("RELATORIO"), relatorio.left(60));
    q->parametro(QStringLiteral("TANQUE"), tanque);
    q->parametro(QStringLiteral("VOLUME"), volume);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() == 1;
}
