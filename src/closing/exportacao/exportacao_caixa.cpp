#include "closing/exportacao/exportacao_caixa.h"

#include "cash/caixas.h"
#include "cash/exportacao/documentos_exportacao.h"
#include "cash/exportacao/historico_caixas.h"
#include "cash/exportacao/itens_cupons.h"
#include "cash/exportacao/linha_exportacao.h"
#include "cash/exportacao/registros_exportacao.h"
#include "cash/fechamento/cheques_troco_fechamento.h"
#include "cash/fechamento/partes_fechamento.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/forms/frmexportando_pemu.h"
#include "cash/lancamentos.h"
#include "cash/movimentos/opcoes_troca_valores.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "cash/bd_caixa.h"
#include "common/arquivo_substituto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "coupon/cupons_cancelados.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_movimentos.h"
#include "data/records/registros_ordenados.h"
#include "registry/nozzles/bicos.h"
#include "cash/movimentos/saques_frota.h"
#include "closing/exportacao/secoes_areas.h"
#include "closing/exportacao/secoes_exportacao.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/valefrete/exportacao_vale_frete.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "payment/tef/frmvendas_pgto_codigoautorizacaocartao.h"
#include "payment/troca/exportacao_troca_valores.h"
#include "payment/troco/relacionamento_troco.h"
#include "payment/vales/exportacao_vales.h"
#include "pumps/exportacao_afericoes.h"
#include "pumps/exportacao_manutencoes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

constexpr int32_t PrimeiroTurnoTabelaExportacao = 2000000;

QString textoTF(bool v) { return v ? QStringLiteral("T") : QStringLiteral("F"); }

// The withdrawals and supplies of an older shift without entries, from W6169033.DAT; deleted
// records are not money that left or came in. False when the file is there and could not be read
// whole.
bool someSangriasSuprimentosCaixa(int32_t turno, Valor& sangrias, Valor& suprimentos) {
    return LeiaRegistrosDaChave<RegSangria>(caminho(frmMain().PastaDados, QStringLiteral("W6169033.DAT")), turno,
                                            [&](const RegSangria& r) {
                                                if (r.leia<"DELETED">()) return;
                                                if (r.leia<"TIPO">() == 0) sangrias += r.leia<"VALOR">();
                                                if (r.leia<"TIPO">() == 1) suprimentos += r.leia<"VALOR">();
                                            });
}

void adicioneUmaVez(QStringList& chaves, int32_t chave) {
    const QString texto = QString::number(chave);
    if (!chaves.contains(texto)) chaves << texto;
}

// Written whole in its place, then its signature; a file killed between the two is written
// again, with its signature, by the next run.
bool graveArquivoExportacao(const QString& arquivo, const QByteArray& bytes) {
    PassoFechamentoCaixa("exportacao_gravacao");
    const bool gravado = SubstituaArquivo(arquivo, [&bytes](QFile& f) {
        const qsizetype metade = bytes.size() / 2;
        if (f.write(bytes.left(metade)) != metade) return false;
        PassoFechamentoCaixa("exportacao_metade");
        return f.write(bytes.mid(metade)) == bytes.size() - metade;
    });
    if (!gravado) return false;
    PassoFechamentoCaixa("exportacao_assinatura");
    return GraveArquivoSGN(arquivo, ConstantesVerificacao::ExportacaoLarguraAssinatura);
}

// The days of the shift being exported and the keys its cash entries name (or, for an older shift without
// entries, the files): freight-voucher exchanges, purchase vouchers issued and received, each once.
struct ContextoExportacao {
    int32_t diaAbertura = 0;   // program day numbers
    int32_t diaFechamento = 0;  // the opening day while the shift has no closing date
    QStringList valesFrete, contraValesEmitidos, contraValesRecebidos;
};

// A section another area lists: its lines when it answers true (and has any).
template <typename Lista>
void anexeSecao(QStringList& linhas, Lista&& liste) {
    QStringList secao;
    if (liste(secao)) linhas += secao;
}

// Sections written once per key the shift's entries name.
void anexePorChave(QStringList& linhas, const QStringList& chaves, void (*escreva)(QStringList&, int32_t)) {
    QStringList secao;
    for (const QString& chave : chaves) escreva(secao, chave.toInt());
    linhas += secao;
}

}  // namespace

bool ExporteCaixaRetaguarda(int32_t turno) {
    const ExportandoPEMU progresso(QString::fromUtf8("Exportando informações do caixa para o PEMU Norvale, aguarde..."));
    EstadoMain& e = frmMain();
    RegCaixaTotal t;
    CaixaTotalCompleto completo;
    if (!LeiaCaixaTotalCompleto(turno, t, completo)) {
        e.SystemLog(QStringLiteral("Nao foi possivel abrir as informacoes do caixa (TOTAL) ao exportar dados para PEMU "
                                   "Norvale!"));
        return false;
    }
    RegCaixa caixa;
    if (!LeiaRegCaixa(t.leia<"CAIXA">(), caixa)) {
        e.SystemLog(QStringLiteral("Nao foi possivel abrir as informacoes do caixa (CAIXAS.DAT) ao exportar dados para "
                                   "PEMU Norvale!"));
        return false;
    }
    FuncionarioCaixa responsavel;
    if (!cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), responsavel)) {
        e.SystemLog(QString::fromUtf8("Nao foi possivel abrir as informacoes do funcionário responsável ao exportar "
                                      "dados para PEMU Norvale!"));
        return false;
    }
    struct LimpeStatus {
        ~LimpeStatus() { frmMain().MostrarStatus({}); }
    } limpeStatus;
    e.MostrarStatus(QString::fromUtf8("Exportando informações do caixa para o PEMU Norvale..."));

    ContextoExportacao contexto;
    contexto.diaAbertura = DataToDiaSerial(t.leia<"DATA_ABERTURA">());
    contexto.diaFechamento = DataToDiaSerial(t.leia<"DATA_FECHAMENTO">());
    if (contexto.diaFechamento < 1) contexto.diaFechamento = contexto.diaAbertura;
    const QString nome = NomeArquivoExportacao(t.leia<"DATA_ABERTURA">(), caixa.leia<"CODIGOPEMU">());
    const QString nomeXML = QString(t.leia<"DATA_ABERTURA">()).remove(QLatin1Char('/')) + QStringLiteral("_XMLS.") +
                            IntToStrZeros(3, caixa.leia<"CODIGOPEMU">());
    QString empresa;
    if (!LeiaCodigoEmpresaExportacao(empresa)) return false;

    // The shift's entries: totals and, for older shifts, the documents they name.
    const bool tabela = turno >= PrimeiroTurnoTabelaExportacao;
    // A file that cannot be read leaves the export owed: the operator is told what was not read.
    const auto naoLido = [&e](const char* oQue, const QString& registro) {
        MostreMensagem(QString::fromUtf8("EXPORTAÇÃO: Erro em disco ao ler ") + QString::fromUtf8(oQue) + '!');
        e.SystemLog(registro);
        return false;
    };
    QList<RegLancamentoCaixa> lancamentos;
    if (!LeiaLancamentosTurno(turno, lancamentos))
        return naoLido("lançamentos efetuados no caixa", QStringLiteral("Erro de leitura no arquivo de lancamentos do caixa!"));
    Valor retiradas, suprimentos, contraValesEmitidos;
    QStringList chavesDocumentos;
    for (const RegLancamentoCaixa& l : lancamentos) {
        switch (l.leia<"TIPO">()) {
            case 0:
            case 4:
                if (!tabela) chavesDocumentos << QString::number(l.leia<"CODIGO_TIPO">());
                break;
            case 1: retiradas += l.leia<"VALOR">(); break;
            case 2: suprimentos += l.leia<"VALOR">(); break;
            case 5: adicioneUmaVez(contexto.valesFrete, l.leia<"CODIGO_TIPO">()); break;
            case 6:
                contraValesEmitidos += l.leia<"VALOR">();
                adicioneUmaVez(contexto.contraValesEmitidos, l.leia<"CODIGO_TIPO">());
                break;
            case 7: adicioneUmaVez(contexto.contraValesRecebidos, l.leia<"CODIGO_TIPO">()); break;
            default: break;
        }
    }
    QList<DocumentoExportacao> documentos;
    if (tabela) {
        if (!DocumentosTurnoBD(turno, documentos)) {
            e.BDLog(QString::fromUtf8("Erro SQL ao buscar informações dos documentos fiscais emitidos no caixa ") +
                        QString::number(turno) + QString::fromUtf8("! Avise ao responsável o ocorrido! "),
                    true);
            return false;
        }
    } else {
        if (!DocumentosTurnoArquivo(turno, chavesDocumentos, contexto.diaAbertura, contexto.diaFechamento, documentos))
            return naoLido("os cupons fiscais do caixa",
                           QStringLiteral("Erro de leitura nos arquivos de cupons do caixa ") + QString::number(turno) + '!');
        if (lancamentos.isEmpty()) {
            // Without entries the shift's movement is looked for in the files themselves.
            if (!someSangriasSuprimentosCaixa(turno, retiradas, suprimentos))
                return naoLido("sangrias e suprimentos do caixa",
                               QStringLiteral("Erro de leitura no arquivo de sangrias do caixa ") + QString::number(turno) + '!');
            if (!ListeValesFreteCaixa(turno, contexto.valesFrete) ||
                !ListeContraValesEmitidosCaixa(turno, contraValesEmitidos, contexto.contraValesEmitidos) ||
                !ListeContraValesRecebidosCaixa(turno, contexto.contraValesRecebidos))
                return naoLido("os vales do caixa",
                               QStringLiteral("Erro de leitura nos arquivos de vales do caixa ") + QString::number(turno) + '!');
            if (documentos.isEmpty() && contexto.valesFrete.isEmpty() && contexto.contraValesEmitidos.isEmpty() &&
                contexto.contraValesRecebidos.isEmpty()) {
                e.SystemLog(QString::fromUtf8("Nenhum Lançamento no Caixa Foi Encontrado. Exportacao para PEMU Nao "
                                              "Realizada!"));
                return true;
            }
        }
    }

    QStringList linhas;
    {
        QString cnpj;
        for (QChar ch : e.CNPJ)
            if (ch.isDigit()) cnpj += ch;
        LinhaExportacao l(QStringLiteral("00"));
        l << IntToStrZeros(8, turno) << t.leia<"DATA_FECHAMENTO">() << t.leia<"HORA_FECHAMENTO">()
          << IntToStrZeros(3, responsavel.CodigoPemu) << FormateValorExportacao(2, t.leia<"VALOR_ABERTURA">())
          << FormateValorExportacao(2, retiradas) << FormateValorExportacao(2, suprimentos)
          << FormateValorExportacao(2, t.leia<"VALOR_FECHAMENTO">()) << FormateValorExportacao(2, t.leia<"DIF_CAIXA">())
          << empresa << FormateValorExportacao(2, t.leia<"TROCO_FINAL">()) << t.leia<"DATA_ABERTURA">()
          << t.leia<"HORA_ABERTURA">() << t.leia<"CAIXA">() << e.VersaoSistema << cnpj << caixa.leia<"DESCRICAO">()
          << responsavel.Nome << ValorToTexto(contraValesEmitidos) << QString() << QStringLiteral("0")
          << textoTF(completo.FechadoSemAbastPendentes) << textoTF(completo.UltimoCaixa) << completo.SeqFechamento
          << textoTF(completo.OperacaoStandAlone);
        linhas << l.assinada();
    }

    QBuffer xml;
    xml.open(QIODevice::WriteOnly);
    ContextoDocumentosExportacao documentosCtx;
    documentosCtx.dataFechamento = t.leia<"DATA_FECHAMENTO">();
    documentosCtx.xml = &xml;
    TfrmVendas_Pgto_CodigoAutorizacaoCartao::ExporteDadosCartao(turno, documentosCtx.chavesCartao, documentosCtx.dadosCartao);
    anexeSecao(linhas, [turno](QStringList& l) { return ExporteManutencoesCaixa(turno, l); });
    for (const DocumentoExportacao& d : documentos)
        if (d.cabecalho.leia<"COD_CAIXA">() == turno) AdicioneDocumentoExportacao(d, {}, documentosCtx, linhas);
    {
        QList<DocumentoExportacao> fila;
        QStringList tipos;
        DocumentosFilaDFe(fila, tipos);
        for (int i = 0; i < fila.size() && i < tipos.size(); ++i)
            AdicioneDocumentoExportacao(fila[i], tipos[i], documentosCtx, linhas);
    }

    // A record file of the shift that cannot be read leaves the export owed, never sent without it.
    bool lido = true;
    const auto anexeArquivo = [&](bool (*exporte)(int32_t, QStringList&)) {
        QStringList secao;
        lido = exporte(turno, secao) && lido;
        linhas += secao;
    };
    anexeArquivo(&ExporteEncerrantesCaixa);
    anexeArquivo(&ExportePagamentosClientes);
    anexeArquivo(&ExporteValesClientes);
    anexeArquivo(&ExporteDespesasCaixa);
    anexeArquivo(&ExporteChequesCaixa);
    anexePorChave(linhas, contexto.valesFrete, &ExporteValeFrete);
    anexeArquivo(&ExporteRecebimentosFaturas);
    anexePorChave(linhas, contexto.contraValesEmitidos, &ExportEmissaoContraVale);
    anexePorChave(linhas, contexto.contraValesRecebidos, &ExportRecebimentoContraVale);
    anexeArquivo(&ExporteMedicoesTanqueCaixa);
    anexeArquivo(&ExportLogCaixa);
    linhas += ExporteAfericoesCaixa(turno);
    anexeArquivo(&ExporteReceitasCaixa);
    if (!lido) {
        MostreMensagem(QString::fromUtf8("EXPORTAÇÃO: Erro em disco ao ler os arquivos do caixa! A exportação será refeita "
                                         "na próxima abertura da lista de caixas."));
        e.SystemLog(QString::fromUtf8("Erro de leitura em disco nos arquivos do caixa ") + QString::number(turno) +
                    QString::fromUtf8(": exportação para PEMU Norvale NÃO realizada; será refeita."));
        return false;
    }
    linhas += ExporteChequesDevolvidosRecebidos(turno);
    // The Z reductions of the 31 days before the opening day.
    {
        QStringList reducoes;
        ListeReducoesZ_ByPeriodo(contexto.diaAbertura, 30, reducoes);
        linhas += reducoes;
    }
    linhas += ExporteDocumentosNaoFiscais(contexto.diaAbertura);
    linhas += ExporteSangrias(turno);
    QStringList coletas;
    ExporteColetasSangria(turno, coletas);
    linhas += coletas;
    ExporteCorrecoesSangria(turno, coletas);
    linhas += coletas;
    anexeSecao(linhas, [turno](QStringList& l) {
        // The check field the shift export computes, over the line's nine fields.
        return ExporteTrocos(turno, l, [](const QString& linha) {
            return AssineLinhaExportacao(linha).section(QChar(SeparadorExportacao), -2, -2);
        });
    });
    anexeSecao(linhas, [](QStringList& l) { return ListarHistoricoConfig(10, l) && !l.isEmpty(); });
    anexeSecao(linhas, [turno](QStringList& l) { return ListeSaquesFrotaDoCaixa(turno, l) && !l.isEmpty(); });
    anexeSecao(linhas, [](QStringList& l) { return ListeControleEncerrantesBD(l); });
    const int32_t tresDiasAntes = SubtraiaDiasDiaSerial(contexto.diaAbertura, 3);
    QStringList secao;
    if (ListeInutilizacoesNFCe(tresDiasAntes, secao)) linhas += secao;
    if (ListeInutilizacoesNFe(tresDiasAntes, secao)) linhas += secao;
    if (ListeContingenciasNFCe(tresDiasAntes, secao)) linhas += secao;
    anexeSecao(linhas, [turno](QStringList& l) {
        ExporteCuponsCancelados(turno, l);
        return true;
    });
    anexeSecao(linhas, [turno](QStringList& l) { return ListeTransacoesDotzCaixa(turno, l); });
    linhas += ExporteAbastecimentosPendentes(turno);
    if (e.ModoDFe()) anexeSecao(linhas, [turno](QStringList& l) { return ListeFichasFechadasDoCaixa(turno, l); });
    if (configFechamento().MedicaoAtiva) anexeSecao(linhas, [](QStringList& l) { return ExporteDescargas(l); });
    if (e.ModoDFe()) {
        anexeSecao(linhas, [](QStringList& l) { return DFe_ListeContingenciaPendente(l); });
        if (ListeDocumentosDenegados(turno, secao)) linhas += secao;
        if (ListeSATCancelados(turno, secao)) linhas += secao;
    }
    if (ListeValoresDetalhadosFormaPG(turno, secao)) linhas += secao;
    if (LeiaOpcoesTrocaValores().Ativa) anexeSecao(linhas, [turno](QStringList& l) { return ListeTrocasValores(turno, l); });
    // The gaps listed are marked exported only once the file holding them is on disk.
    QList<int32_t> quebras;
    anexeSecao(linhas, [&quebras](QStringList& l) { return ListeQuebrasSequencia(l, quebras); });
    if (QFile::exists(encontreArquivo(e.PastaDados, QStringLiteral("ZORI.ON"))))
        GraveArquivoZori(t.leia<"DATA_ABERTURA">(), contexto.diaAbertura);
    {
        QStringList ponto;
        ExporteRegistrosPonto(ponto, contexto.diaAbertura, std::max(contexto.diaAbertura, contexto.diaFechamento) + 1);
        linhas += ponto;
    }

    // The files: the shared one decides the result; the history copy, the XML file and the
    // cloud copies follow it.
    const QByteArray bytes = ConteudoExportacao(linhas);
    const QString arquivo = caminho(e.PastaShare, nome);
    CriePastaSincronizada(e.PastaShare);
    if (!graveArquivoExportacao(arquivo, bytes)) {
        MostreMensagem(QString::fromUtf8("Erro em disco ao salvar arquivo de caixa! Verifique o espaço disponível e "
                                         "tente novamente."));
        return false;
    }
    MarqueQuebrasExportadas(quebras);
    PassoFechamentoCaixa("exportacao_historico");
    // A new folder's entry goes to the disk with it: its first copy is never made again.
    CriePastaSincronizada(PastaHistoricoCaixas());
    // Without its history copy the export is still owed.
    const bool historico = graveArquivoExportacao(caminho(PastaHistoricoCaixas(), nome), bytes);
    if (!historico)
        MostreMensagem(QString::fromUtf8("Erro em disco ao salvar arquivo de caixa no histórico! Verifique o espaço "
                                         "disponível e tente novamente."));
    const QString arquivoXML = caminho(e.PastaShare, nomeXML);
    if (xml.data().isEmpty())
        QFile::remove(arquivoXML);
    else
        graveArquivoExportacao(arquivoXML, xml.data());
    const QString nuvem = PastaSincronizacaoCaixas();
    if (!nuvem.isEmpty() && CriePastaSincronizada(nuvem)) {
        graveArquivoExportacao(caminho(nuvem, nome), bytes);
        if (!xml.data().isEmpty()) graveArquivoExportacao(caminho(nuvem, nomeXML), xml.data());
    }
    PassoFechamentoCaixa("exportacao_arrumacao");
    MovaArquivosShareParaHistorico(contexto.diaAbertura, true, caixa.leia<"DESCRICAO">());
    RemovaArquivosPastaSincronizacao(contexto.diaAbertura, true);
    return historico;
}
