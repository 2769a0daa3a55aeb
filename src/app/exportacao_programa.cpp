#include "app/exportacao_programa.h"
#include "app/secoes_exportacao.h"
#include "cash/movimentos/saques_frota.h"
#include "cash/servicos_caixa.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"

#include "cash/exportacao/escritores_exportacao.h"
#include "cash/exportacao/exportacao_caixa.h"
#include "cash/exportacao/linha_exportacao.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "coupon/cupom_sql.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/valefrete/exportacao_vale_frete.h"
#include "data/bd.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "payment/tef/frmvendas_pgto_codigoautorizacaocartao.h"
#include "payment/troca/exportacao_troca_valores.h"
#include "payment/troco/relacionamento_troco.h"
#include "payment/vales/exportacao_vales.h"
#include "pumps/exportacao_afericoes.h"
#include "pumps/exportacao_manutencoes.h"
#include "sales/cupons_cancelados.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// The documents of a joined query (header, items, payments ordered by document, item and
// payment), each once with its payments, and each item once whatever the payment rows repeat.
void LeiaDocumentosJuncao(Consulta& q, bool timeout, QList<DocumentoExportacao>& documentos) {
    const QString main = timeout ? QStringLiteral("CUPOM_MAIN_TIMEOUT") : QStringLiteral("CUPOM_MAIN");
    const QString itens = timeout ? QStringLiteral("CUPOM_ITENS_TIMEOUT") : QStringLiteral("CUPOM_ITENS");
    while (!q.eof()) {
        DocumentoExportacao d;
        if (!(timeout ? LerCupomMainTimeout(q, d.cabecalho) : LerCupomMainPgtoJoin(q, d.cabecalho))) break;
        const int32_t chave = q.campo(main + QStringLiteral(".INDEXFIELD")).inteiro();
        QSet<QString> vistos;
        for (bool primeira = true; !q.eof() && q.campo(main + QStringLiteral(".INDEXFIELD")).inteiro() == chave;
             q.proximo(), primeira = false) {
            if (!primeira && !timeout) AdicionePagamentoJuncao(q, d.cabecalho);
            if (q.campo(itens + QStringLiteral(".NUMERO_ITEM")).nulo()) continue;
            const QString visto = q.campo(itens + QStringLiteral(".NUMERO_ITEM")).texto() + QLatin1Char('|') +
                                  q.campo(itens + QStringLiteral(".CHECKSUM")).texto();
            if (vistos.contains(visto)) continue;
            vistos.insert(visto);
            RegCupomProduto item;
            if (timeout ? LerCupomItemTimeout(q, item) : LerCupomItem(q, item)) d.itens << item;
        }
        documentos << d;
    }
}

bool DocumentosTurnoBD(int32_t turno, QList<DocumentoExportacao>& documentos) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral(
        "select * from CUPOM_MAIN "
        "left join CUPOM_ITENS on CUPOM_MAIN.INDEXFIELD=CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN "
        "left join CUPOM_PGTO on CUPOM_MAIN.INDEXFIELD=CUPOM_PGTO.INDEXFIELD_CUPOM_MAIN "
        "where CUPOM_MAIN.COD_CAIXA = :COD_CAIXA and CUPOM_MAIN.NUMERO_COO > 0 "
        "order by CUPOM_MAIN.INDEXFIELD asc, CUPOM_ITENS.NUMERO_ITEM asc, CUPOM_ITENS.TIPOITEM asc, "
        "CUPOM_PGTO.SEQ asc"));
    q->parametro(QStringLiteral("COD_CAIXA"), turno);
    if (!BD().FB_OpenQuery(*q)) return false;
    LeiaDocumentosJuncao(*q, false, documentos);
    return true;
}

DadosDFeExportacao DadosFila(Consulta& q) {
    DadosDFeExportacao d;
    d.chaveAcesso = q.campo(QStringLiteral("CHAVE_ACESSO")).texto();
    d.indexField = q.campo(QStringLiteral("INDEXFIELD")).texto();
    d.protocolo = q.campo(QStringLiteral("PROTOCOLO_AUTORIZACAO")).texto();
    d.tipoEmissao = q.campo(QStringLiteral("TP_EMIS")).texto();
    d.numeroNF = QString::number(q.campo(QStringLiteral("NUMERONF")).inteiro64());
    d.xmlPedido = q.campo(QStringLiteral("XML_PEDIDO")).bytes();
    d.xmlRetorno = q.campo(QStringLiteral("XML_RETORNO")).bytes();
    return d;
}

// The documents of one queue row, read through a joined query of their tables.
void AdicioneDocumentoFila(Consulta& fila, bool timeout, const QString& tipo, QList<DocumentoExportacao>& documentos,
                           QStringList& tipos) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const QString sufixo = timeout ? QStringLiteral("_TIMEOUT") : QString();
    const QString chave = timeout ? QStringLiteral("INDEXFIELD_CUPOM_MAIN_TIMEOUT") : QStringLiteral("INDEXFIELD_CUPOM_MAIN");
    q->definaSQL(QStringLiteral("select * from CUPOM_MAIN%1 left join CUPOM_ITENS%1 on CUPOM_MAIN%1.INDEXFIELD="
                                "CUPOM_ITENS%1.%2 left join CUPOM_PGTO%1 on CUPOM_MAIN%1.INDEXFIELD=CUPOM_PGTO%1.%2 "
                                "where CUPOM_MAIN%1.INDEXFIELD = :C order by CUPOM_MAIN%1.INDEXFIELD, "
                                "CUPOM_ITENS%1.NUMERO_ITEM, CUPOM_ITENS%1.TIPOITEM, CUPOM_PGTO%1.SEQ")
                     .arg(sufixo, chave));
    q->parametro(QStringLiteral("C"), fila.campo(chave).inteiro());
    if (!BD().FB_OpenQuery(*q) || q->eof()) return;
    QList<DocumentoExportacao> lidos;
    LeiaDocumentosJuncao(*q, timeout, lidos);
    if (lidos.isEmpty()) return;
    lidos.first().temDFe = true;
    lidos.first().dfe = DadosFila(fila);
    documentos << lidos.first();
    tipos << tipo;
}

// The resolved gaps not yet exported, in one order for the coupons and the gap lines, so that
// the lines written are the ones later marked.
const QString SelecaoQuebras = QStringLiteral(
    "select first 300 DFE_QUEBRA_SEQ.INDEXFIELD, DFE_QUEBRA_SEQ.NUMERO, DFE_QUEBRA_SEQ.SERIE, DFE_QUEBRA_SEQ.STATUS, "
    "DFE_QUEBRA_SEQ.DATA_RECUPERACAO, DFE_QUEBRA_SEQ.MSG_RESPOSTA, DFE_QUEBRA_SEQ.DFE_MAIN from DFE_QUEBRA_SEQ "
    "where DFE_QUEBRA_SEQ.DATA_RECUPERACAO is not null and DFE_QUEBRA_SEQ.DATAHORA_EXPORTACAO is null "
    "order by DFE_QUEBRA_SEQ.INDEXFIELD");

void DocumentosFilaDFe(QList<DocumentoExportacao>& documentos, QStringList& tipos) {
    EstadoMain& e = frmMain();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    // The last seven days and today whole, bound as timestamps: a date as text is read by the
    // engine month first.
    const QDate hoje = relogio().agora().date();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Exportando cupons processados na fila de Time Out, aguarde..."));
    q->definaSQL(QStringLiteral("select INDEXFIELD, INDEXFIELD_CUPOM_MAIN_TIMEOUT, NUMERONF, CHAVE_ACESSO, "
                                "PROTOCOLO_AUTORIZACAO, XML_PEDIDO, TP_EMIS, XML_RETORNO from DFE_MAIN where "
                                "STATUS = 91009 and SPOOLER_DATAHORA_INICIO >= :DATA_INI and "
                                "SPOOLER_DATAHORA_INICIO < :DATA_FIM and INDEXFIELD_CUPOM_MAIN_TIMEOUT > 0"));
    q->parametro(QStringLiteral("DATA_INI"), QDateTime(hoje.addDays(-7), QTime(0, 0)));
    q->parametro(QStringLiteral("DATA_FIM"), QDateTime(hoje.addDays(1), QTime(0, 0)));
    if (BD().FB_OpenQuery(*q))
        for (; !q->eof(); q->proximo()) AdicioneDocumentoFila(*q, true, QStringLiteral("C"), documentos, tipos);
    e.ProcessandoFechar();

    e.ProcessandoAbrirSemBarra(QStringLiteral("Exportando cupons processados na fila de quebra de sequencia, aguarde..."));
    q->feche();
    q->definaSQL(SelecaoQuebras);
    if (BD().FB_OpenQuery(*q)) {
        for (; !q->eof(); q->proximo()) {
            const int status = q->campo(QStringLiteral("STATUS")).inteiro();
            if (status != 1000 && status != 1002 && status != 1004) continue;
            ConsultaPtr d;
            TransacaoPtr dt;
            BD().FB_CriarQueryServer(d, dt);
            d->definaSQL(QStringLiteral("select INDEXFIELD, INDEXFIELD_CUPOM_MAIN, INDEXFIELD_CUPOM_MAIN_TIMEOUT, "
                                        "NUMERONF, CHAVE_ACESSO, PROTOCOLO_AUTORIZACAO, XML_PEDIDO, TP_EMIS, "
                                        "XML_RETORNO from DFE_MAIN where INDEXFIELD = :D"));
            d->parametro(QStringLiteral("D"), q->campo(QStringLiteral("DFE_MAIN")).inteiro());
            if (BD().FB_OpenQuery(*d) && !d->eof())
                AdicioneDocumentoFila(*d, false, QStringLiteral("Q"), documentos, tipos);
        }
    }
    e.ProcessandoFechar();
}

// Tag 56: the gaps listed are marked exported only once the file holding them is on disk.
struct QuebrasExportadas {
    QList<int32_t> chaves;
};

EscritorExportacao EscritorQuebras() {
    auto listadas = std::make_shared<QuebrasExportadas>();
    EscritorExportacao e;
    e.liste = [listadas](const ContextoExportacao&, QStringList& linhas) {
        listadas->chaves.clear();
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(SelecaoQuebras);
        if (!BD().FB_OpenQuery(*q)) {
            frmMain().BDLog(QStringLiteral("(Export_DFeResolucaoQuebraSequencia) ") + q->erro().texto(), false);
            return false;
        }
        for (; !q->eof(); q->proximo()) {
            LinhaExportacao l(QStringLiteral("56"));
            for (const char* coluna : {"INDEXFIELD", "NUMERO", "SERIE", "STATUS", "DATA_RECUPERACAO", "MSG_RESPOSTA"})
                l << q->campo(QString::fromLatin1(coluna)).texto();
            linhas << l.texto();
            listadas->chaves << q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        }
        return !linhas.isEmpty();
    };
    e.confirme = [listadas] {
        for (int32_t chave : listadas->chaves) {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL(QStringLiteral("update DFE_QUEBRA_SEQ set DATAHORA_EXPORTACAO = CURRENT_TIMESTAMP where "
                                        "INDEXFIELD = :I and DATAHORA_EXPORTACAO is null"));
            q->parametro(QStringLiteral("I"), chave);
            if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t))
                frmMain().BDLog(QString::fromUtf8("Erro SQL ao atualizar informações do caixa referente à quebra de "
                                                  "sequência! ") + q->erro().texto(),
                                false);
        }
        listadas->chaves.clear();
    };
    return e;
}

// Sections written once per key the shift's entries name.
EscritorExportacao EscritorPorChave(QStringList ContextoExportacao::*chaves, void (*escreva)(QStringList&, int32_t)) {
    EscritorExportacao e;
    e.liste = [chaves, escreva](const ContextoExportacao& contexto, QStringList& linhas) {
        for (const QString& chave : contexto.*chaves) escreva(linhas, chave.toInt());
        return !linhas.isEmpty();
    };
    return e;
}

void InstaleEscritoresMovimentos() {
    RegistreEscritorExportacao(SecaoExportacao::ValesFrete,
                               EscritorPorChave(&ContextoExportacao::valesFrete, &ExporteValeFrete));
    RegistreEscritorExportacao(SecaoExportacao::ContraValesEmitidos,
                               EscritorPorChave(&ContextoExportacao::contraValesEmitidos, &ExportEmissaoContraVale));
    RegistreEscritorExportacao(SecaoExportacao::ContraValesRecebidos,
                               EscritorPorChave(&ContextoExportacao::contraValesRecebidos, &ExportRecebimentoContraVale));
    leitoresExportacao().ContraValesTurno = [](int32_t turno, QStringList& emitidos, Valor& total,
                                               QStringList& recebidos) {
        ListeContraValesEmitidosCaixa(turno, total, emitidos);
        ListeContraValesRecebidosCaixa(turno, recebidos);
    };
    EscritorExportacao afericoes;
    afericoes.liste = [](const ContextoExportacao& contexto, QStringList& linhas) {
        linhas = ExporteAfericoesCaixa(contexto.turno);
        return !linhas.isEmpty();
    };
    RegistreEscritorExportacao(SecaoExportacao::Afericoes, afericoes);
    EscritorExportacao trocas;
    trocas.liste = [](const ContextoExportacao& contexto, QStringList& linhas) {
        return ListeTrocasValores(contexto.turno, linhas);
    };
    RegistreEscritorExportacao(SecaoExportacao::TrocasValores, trocas);
}

// A section whose data comes from a feature not in this version: its writer says so in the log,
// once per installation (once a run in the program), and the section stays out of the file.
EscritorExportacao EscritorAusente(const QString& funcionalidade) {
    auto avisada = std::make_shared<std::atomic_bool>(false);
    EscritorExportacao e;
    e.liste = [funcionalidade, avisada](const ContextoExportacao&, QStringList&) {
        if (!frmMain().PastaLog.isEmpty() && !avisada->exchange(true))
            anexeLinha(caminho(frmMain().PastaLog, QStringLiteral("FUNCIONALIDADES AUSENTES.LOG")),
                       funcionalidade + QString::fromUtf8(": não está nesta versão do PDV"));
        return false;
    };
    return e;
}

// The sections of the closing's own data, of the pumps, of the tabs and of the document queue.
void InstaleEscritoresOutrasAreas() {
    EscritorExportacao manutencoes;
    manutencoes.liste = [](const ContextoExportacao& contexto, QStringList& linhas) {
        return ExporteManutencoesCaixa(contexto.turno, linhas);
    };
    RegistreEscritorExportacao(SecaoExportacao::ManutencoesBombas, manutencoes);
    EscritorExportacao trocos;
    trocos.liste = [](const ContextoExportacao& contexto, QStringList& linhas) {
        // The check field the shift export computes, over the line's nine fields.
        return ExporteTrocos(contexto.turno, linhas, [](const QString& linha) {
            return AssineLinhaExportacao(linha).section(QChar(SeparadorExportacao), -2, -2);
        });
    };
    RegistreEscritorExportacao(SecaoExportacao::Trocos, trocos);
    EscritorExportacao historico;
    historico.liste = [](const ContextoExportacao&, QStringList& linhas) {
        return ListarHistoricoConfig(10, linhas) && !linhas.isEmpty();
    };
    RegistreEscritorExportacao(SecaoExportacao::HistoricoConfiguracoes, historico);
    EscritorExportacao fichas;
    fichas.liste = [](const ContextoExportacao& contexto, QStringList& linhas) {
        return ListeFichasFechadasDoCaixa(contexto.turno, linhas);
    };
    RegistreEscritorExportacao(SecaoExportacao::FichasFechadas, fichas);
    EscritorExportacao contingencia;
    contingencia.liste = [](const ContextoExportacao&, QStringList& linhas) {
        return DFe_ListeContingenciaPendente(linhas);
    };
    RegistreEscritorExportacao(SecaoExportacao::ContingenciaPendente, contingencia);
    EscritorExportacao ponto;
    ponto.liste = [](const ContextoExportacao& contexto, QStringList& linhas) {
        ExporteRegistrosPonto(linhas, contexto.diaAbertura, std::max(contexto.diaAbertura, contexto.diaFechamento) + 1);
        return !linhas.isEmpty();
    };
    RegistreEscritorExportacao(SecaoExportacao::Ponto, ponto);
    RegistreEscritorExportacao(SecaoExportacao::ReducoesZ,
                               EscritorAusente(QString::fromUtf8("Redução Z: reduções do período na exportação do caixa")));
    EscritorExportacao controle;
    controle.liste = [](const ContextoExportacao&, QStringList& linhas) { return ListeControleEncerrantesBD(linhas); };
    RegistreEscritorExportacao(SecaoExportacao::ControleEncerrantes, controle);
    EscritorExportacao dotz;
    dotz.liste = [](const ContextoExportacao& contexto, QStringList& linhas) {
        return ListeTransacoesDotzCaixa(contexto.turno, linhas);
    };
    RegistreEscritorExportacao(SecaoExportacao::TransacoesFidelidade, dotz);
    EscritorExportacao descargas;
    descargas.liste = [](const ContextoExportacao&, QStringList& linhas) { return ExporteDescargas(linhas); };
    RegistreEscritorExportacao(SecaoExportacao::Descargas, descargas);
}

}  // namespace

void InstaleExportacaoCaixa() {
    servicosFechamento().ExporteCaixaRetaguarda = [](int32_t turno) { return ExporteCaixaRetaguarda(turno); };
    LeitoresExportacao& l = leitoresExportacao();
    l.DocumentosTurnoBD = &DocumentosTurnoBD;
    l.DocumentosFilaDFe = &DocumentosFilaDFe;
    l.DadosCartao = [](int32_t turno, QStringList& chaves, QStringList& dados) {
        TfrmVendas_Pgto_CodigoAutorizacaoCartao::ExporteDadosCartao(turno, chaves, dados);
    };
    RegistreEscritorExportacao(SecaoExportacao::QuebrasSequencia, EscritorQuebras());
    EscritorExportacao cancelados;
    cancelados.liste = [](const ContextoExportacao& contexto, QStringList& linhas) {
        ExporteCuponsCancelados(contexto.turno, linhas);
        return true;
    };
    RegistreEscritorExportacao(SecaoExportacao::ItensCancelados, cancelados);
    EscritorExportacao saques;
    saques.liste = [](const ContextoExportacao& contexto, QStringList& linhas) {
        return ListeSaquesFrotaDoCaixa(contexto.turno, linhas) && !linhas.isEmpty();
    };
    RegistreEscritorExportacao(SecaoExportacao::SaquesFrota, saques);
    InstaleEscritoresMovimentos();
    InstaleEscritoresOutrasAreas();
    // A shift with fleet withdrawals has movement, when the fleet accounts are on.
    servicosCaixa().SaquesFrotaDoCaixa = [](int32_t turno) {
        QStringList linhas;
        return opcoesContaCorrente().NovaContaCorrente && ListeSaquesFrotaDoCaixa(turno, linhas) && !linhas.isEmpty();
    };
}
