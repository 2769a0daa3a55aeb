#include "cash/exportacao/exportacao_caixa.h"

#include "cash/caixas.h"
#include "cash/exportacao/documentos_exportacao.h"
#include "cash/exportacao/escritores_exportacao.h"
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
#include "common/system_ini.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_movimentos.h"
#include "data/records/registros_ordenados.h"
#include "registry/nozzles/bicos.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

constexpr int32_t PrimeiroTurnoTabelaExportacao = 2000000;

QString textoTF(bool v) { return v ? QStringLiteral("T") : QStringLiteral("F"); }

// The withdrawals and supplies of an older shift without entries, from W6169033.DAT; deleted
// records are not money that left or came in.
void someSangriasSuprimentosCaixa(int32_t turno, Valor& sangrias, Valor& suprimentos) {
    auto a = abraArquivoRegistros(caminho(frmMain().PastaDados, QStringLiteral("W6169033.DAT")), RegSangria::Tamanho,
                                  ModoAbertura::Leitura);
    if (!a) return;
    RegSangria r;
    const int64_t n = a->quantidade();
    for (int32_t p = BusqueRegistroPorChave(*a, turno, r); p >= 0 && p < n; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados()) || r.chave() != turno) break;
        if (r.leia<"DELETED">()) continue;
        if (r.leia<"TIPO">() == 0) sangrias += r.leia<"VALOR">();
        if (r.leia<"TIPO">() == 1) suprimentos += r.leia<"VALOR">();
    }
}

void adicioneUmaVez(QStringList& chaves, int32_t chave) {
    const QString texto = QString::number(chave);
    if (!chaves.contains(texto)) chaves << texto;
}

QByteArray conteudoExportacao(const QStringList& linhas) {
    qsizetype tamanho = 0;
    for (const QString& linha : linhas) tamanho += linha.size() + 2;
    QByteArray bytes;
    bytes.reserve(tamanho);
    for (const QString& linha : linhas) {
        bytes += Codec::paraWin1252(linha);
        bytes += "\r\n";
    }
    return bytes;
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

void anexeSecaoExportacao(QStringList& linhas, SecaoExportacao secao, const ContextoExportacao& contexto,
           QList<std::function<void()>>& confirmacoes) {
    const EscritorExportacao& e = EscritorDaSecao(secao);
    if (!e.liste) return;
    QStringList lista;
    if (!e.liste(contexto, lista)) return;
    linhas += lista;
    if (e.confirme) confirmacoes << e.confirme;
}

}  // namespace

QString NomeArquivoExportacao(const QString& dataAbertura, int32_t codigoPemuCaixa) {
    return QString(dataAbertura).remove(QLatin1Char('/')) + QLatin1Char('.') + IntToStrZeros(3, codigoPemuCaixa);
}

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
    contexto.turno = turno;
    contexto.diaAbertura = DataToDiaSerial(t.leia<"DATA_ABERTURA">());
    contexto.diaFechamento = DataToDiaSerial(t.leia<"DATA_FECHAMENTO">());
    if (contexto.diaFechamento < 1) contexto.diaFechamento = contexto.diaAbertura;
    const QString nome = NomeArquivoExportacao(t.leia<"DATA_ABERTURA">(), caixa.leia<"CODIGOPEMU">());
    const QString nomeXML = QString(t.leia<"DATA_ABERTURA">()).remove(QLatin1Char('/')) + QStringLiteral("_XMLS.") +
                            IntToStrZeros(3, caixa.leia<"CODIGOPEMU">());
    QString empresa = LeiaConfigArquivo(caminho(QDir::currentPath(), QStringLiteral("SYSTEM.INI")),
                                        QStringLiteral("CODIGO_EMPRESA_PEMU"));
    if (empresa.isEmpty()) empresa = QStringLiteral("000000000000");

    // The shift's entries: totals and, for older shifts, the documents they name.
    const bool tabela = turno >= PrimeiroTurnoTabelaExportacao;
    QList<RegLancamentoCaixa> lancamentos;
    if (!LeiaLancamentosTurno(turno, lancamentos)) {
        MostreMensagem(QString::fromUtf8("EXPORTAÇÃO: Erro em disco ao ler lançamentos efetuados no caixa!"));
        e.SystemLog(QStringLiteral("Erro de leitura no arquivo de lancamentos do caixa!"));
        return false;
    }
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
        const LeitoresExportacao& leitores = leitoresExportacao();
        if (leitores.DocumentosTurnoBD && !leitores.DocumentosTurnoBD(turno, documentos)) {
            e.BDLog(QString::fromUtf8("Erro SQL ao buscar informações dos documentos fiscais emitidos no caixa ") +
                        QString::number(turno) + QString::fromUtf8("! Avise ao responsável o ocorrido! "),
                    true);
            return false;
        }
        if (!leitores.DocumentosTurnoBD)
            documentos = DocumentosTurnoArquivo(turno, {}, contexto.diaAbertura, contexto.diaFechamento);
    } else {
        documentos = DocumentosTurnoArquivo(turno, chavesDocumentos, contexto.diaAbertura, contexto.diaFechamento);
        if (lancamentos.isEmpty()) {
            // Without entries the shift's movement is looked for in the files themselves.
            someSangriasSuprimentosCaixa(turno, retiradas, suprimentos);
            ListeValesFreteCaixa(turno, contexto.valesFrete);
            if (leitoresExportacao().ContraValesTurno)
                leitoresExportacao().ContraValesTurno(turno, contexto.contraValesEmitidos, contraValesEmitidos,
                                                      contexto.contraValesRecebidos);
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
    if (leitoresExportacao().DadosCartao)
        leitoresExportacao().DadosCartao(turno, documentosCtx.chavesCartao, documentosCtx.dadosCartao);
    QList<std::function<void()>> confirmacoes;
    anexeSecaoExportacao(linhas, SecaoExportacao::ManutencoesBombas, contexto, confirmacoes);
    for (const DocumentoExportacao& d : documentos)
        if (d.cabecalho.leia<"COD_CAIXA">() == turno) AdicioneDocumentoExportacao(d, {}, documentosCtx, linhas);
    if (leitoresExportacao().DocumentosFilaDFe) {
        QList<DocumentoExportacao> fila;
        QStringList tipos;
        leitoresExportacao().DocumentosFilaDFe(fila, tipos);
        for (int i = 0; i < fila.size() && i < tipos.size(); ++i)
            AdicioneDocumentoExportacao(fila[i], tipos[i], documentosCtx, linhas);
    }

    linhas += ExporteEncerrantesCaixa(turno);
    linhas += ExportePagamentosClientes(turno);
    linhas += ExporteValesClientes(turno);
    linhas += ExporteDespesasCaixa(turno);
    linhas += ExporteChequesCaixa(turno);
    anexeSecaoExportacao(linhas, SecaoExportacao::ValesFrete, contexto, confirmacoes);
    linhas += ExporteRecebimentosFaturas(turno);
    anexeSecaoExportacao(linhas, SecaoExportacao::ContraValesEmitidos, contexto, confirmacoes);
    anexeSecaoExportacao(linhas, SecaoExportacao::ContraValesRecebidos, contexto, confirmacoes);
    linhas += ExporteMedicoesTanqueCaixa(turno);
    linhas += ExportLogCaixa(turno);
    anexeSecaoExportacao(linhas, SecaoExportacao::Afericoes, contexto, confirmacoes);
    linhas += ExporteReceitasCaixa(turno);
    linhas += ExporteChequesDevolvidosRecebidos(turno);
    anexeSecaoExportacao(linhas, SecaoExportacao::ReducoesZ, contexto, confirmacoes);
    linhas += ExporteDocumentosNaoFiscais(contexto.diaAbertura);
    linhas += ExporteSangrias(turno);
    QStringList coletas;
    ExporteColetasSangria(turno, coletas);
    linhas += coletas;
    ExporteCorrecoesSangria(turno, coletas);
    linhas += coletas;
    anexeSecaoExportacao(linhas, SecaoExportacao::Trocos, contexto, confirmacoes);
    anexeSecaoExportacao(linhas, SecaoExportacao::HistoricoConfiguracoes, contexto, confirmacoes);
    anexeSecaoExportacao(linhas, SecaoExportacao::SaquesFrota, contexto, confirmacoes);
    anexeSecaoExportacao(linhas, SecaoExportacao::ControleEncerrantes, contexto, confirmacoes);
    const int32_t tresDiasAntes = SubtraiaDiasDiaSerial(contexto.diaAbertura, 3);
    QStringList secao;
    if (ListeInutilizacoesNFCe(tresDiasAntes, secao)) linhas += secao;
    if (ListeInutilizacoesNFe(tresDiasAntes, secao)) linhas += secao;
    if (ListeContingenciasNFCe(tresDiasAntes, secao)) linhas += secao;
    anexeSecaoExportacao(linhas, SecaoExportacao::ItensCancelados, contexto, confirmacoes);
    anexeSecaoExportacao(linhas, SecaoExportacao::TransacoesFidelidade, contexto, confirmacoes);
    linhas += ExporteAbastecimentosPendentes(turno);
    if (e.ModoDFe()) anexeSecaoExportacao(linhas, SecaoExportacao::FichasFechadas, contexto, confirmacoes);
    if (configFechamento().MedicaoAtiva) anexeSecaoExportacao(linhas, SecaoExportacao::Descargas, contexto, confirmacoes);
    if (e.ModoDFe()) {
        anexeSecaoExportacao(linhas, SecaoExportacao::ContingenciaPendente, contexto, confirmacoes);
        if (ListeDocumentosDenegados(turno, secao)) linhas += secao;
        if (ListeSATCancelados(turno, secao)) linhas += secao;
    }
    if (ListeValoresDetalhadosFormaPG(turno, secao)) linhas += secao;
    if (LeiaOpcoesTrocaValores().Ativa)
        anexeSecaoExportacao(linhas, SecaoExportacao::TrocasValores, contexto, confirmacoes);
    anexeSecaoExportacao(linhas, SecaoExportacao::QuebrasSequencia, contexto, confirmacoes);
    if (QFile::exists(encontreArquivo(e.PastaDados, QStringLiteral("ZORI.ON"))))
        GraveArquivoZori(t.leia<"DATA_ABERTURA">(), contexto.diaAbertura);
    anexeSecaoExportacao(linhas, SecaoExportacao::Ponto, contexto, confirmacoes);

    // The files: the shared one decides the result; the history copy, the XML file and the
    // cloud copies follow it.
    const QByteArray bytes = conteudoExportacao(linhas);
    const QString arquivo = caminho(e.PastaShare, nome);
    QDir().mkpath(e.PastaShare);
    if (!graveArquivoExportacao(arquivo, bytes)) {
        MostreMensagem(QString::fromUtf8("Erro em disco ao salvar arquivo de caixa! Verifique o espaço disponível e "
                                         "tente novamente."));
        return false;
    }
    for (const std::function<void()>& confirme : confirmacoes) confirme();
    PassoFechamentoCaixa("exportacao_historico");
    QDir().mkpath(PastaHistoricoCaixas());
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
    if (!nuvem.isEmpty() && QDir().mkpath(nuvem)) {
        graveArquivoExportacao(caminho(nuvem, nome), bytes);
        if (!xml.data().isEmpty()) graveArquivoExportacao(caminho(nuvem, nomeXML), xml.data());
    }
    PassoFechamentoCaixa("exportacao_arrumacao");
    MovaArquivosShareParaHistorico(contexto.diaAbertura, true, caixa.leia<"DESCRICAO">());
    RemovaArquivosPastaSincronizacao(contexto.diaAbertura, true);
    return historico;
}

bool ExporteCaixaAcerto(int32_t turno, const std::function<bool(QStringList& linhas)>& linhasAdicionais) {
    EstadoMain& e = frmMain();
    RegCaixaTotal t;
    if (!LeiaCaixaTotal(turno, t)) {
        e.SystemLog(QStringLiteral("Nao Foi Possivel Abrir as Informacoes do Caixa (TOTAL) Ao Exportar Dados para "
                                   "Pemu Norvale!"));
        return false;
    }
    RegCaixa caixa;
    if (!LeiaRegCaixa(t.leia<"CAIXA">(), caixa)) {
        e.SystemLog(QStringLiteral("Nao Foi Possivel Abrir as Informacoes do Caixa (CAIXAS.DAT) Ao Exportar Dados "
                                   "para Pemu Norvale!"));
        return false;
    }
    if (caixa.leia<"ACERTO">() != 1) {
        MostreMensagem(QString::fromUtf8("O caixa selecionado não é um \"acerto de sistema\"!"));
        return false;
    }
    FuncionarioCaixa responsavel;
    if (!cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), responsavel)) {
        e.SystemLog(QString::fromUtf8("Nao Foi Possivel Abrir as Informacoes do Funcionário Responsável Ao Exportar "
                                      "Dados para Pemu Norvale!"));
        responsavel = FuncionarioCaixa();
    }
    struct LimpeStatus {
        ~LimpeStatus() { frmMain().MostrarStatus({}); }
    } limpeStatus;
    e.MostrarStatus(QString::fromUtf8("Exportando Informações do Caixa Para o Pemu Norvale..."));
    QString empresa = LeiaConfigArquivo(caminho(QDir::currentPath(), QStringLiteral("SYSTEM.INI")),
                                        QStringLiteral("CODIGO_EMPRESA_PEMU"));
    if (empresa.isEmpty()) empresa = QStringLiteral("000000000000");

    QStringList linhas;
    LinhaExportacao l(QStringLiteral("00"));
    l << IntToStrZeros(8, turno) << t.leia<"DATA_FECHAMENTO">() << t.leia<"HORA_FECHAMENTO">()
      << IntToStrZeros(3, responsavel.CodigoPemu) << FormateValorExportacao(2, t.leia<"VALOR_ABERTURA">()) << "0.00"
      << "0.00" << FormateValorExportacao(2, t.leia<"VALOR_FECHAMENTO">())
      << FormateValorExportacao(2, t.leia<"DIF_CAIXA">()) << empresa
      << FormateValorExportacao(2, t.leia<"TROCO_FINAL">()) << t.leia<"DATA_ABERTURA">() << t.leia<"HORA_ABERTURA">()
      << t.leia<"CAIXA">();
    linhas << l.assinada();
    // The nozzles the adjustment moved: the totalizer before it, then the new one.
    const QString bicos = BicosDoTurno(t);
    qsizetype inicio = 0;
    for (qsizetype fim = bicos.indexOf(']'); fim >= 0; fim = bicos.indexOf(']', inicio)) {
        const int32_t indice = QString(bicos.mid(inicio, fim - inicio)).remove('[').trimmed().toInt();
        inicio = fim + 1;
        RegBico b;
        if (indice <= 0 || !ReturnBico_ByIndex(indice, b)) continue;
        LinhaExportacao n(QStringLiteral("03"));
        n << IntToStrZeros(3, b.leia<"CodigoPemu">()) << FormateValorExportacao(3, b.leia<"EncerranteAnterior">())
          << FormateValorExportacao(3, b.leia<"EncerranteAtual">())
          << FormateValorExportacao(3, b.leia<"EncerranteAtual">()) << "0.000" << "0.000";
        linhas << n.assinada();
    }
    if (linhasAdicionais) {
        QStringList adicionais;
        if (!linhasAdicionais(adicionais)) return false;
        linhas += adicionais;
    }
    const QString arquivo = caminho(e.PastaShare, NomeArquivoExportacao(t.leia<"DATA_ABERTURA">(),
                                                                       caixa.leia<"CODIGOPEMU">()));
    QDir().mkpath(e.PastaShare);
    const QByteArray bytes = conteudoExportacao(linhas);
    if (!SubstituaArquivo(arquivo, [&bytes](QFile& f) { return f.write(bytes) == bytes.size(); })) {
        MostreMensagem(QStringLiteral("Erro em disco ao criar arquivo ") + arquivo +
                       QStringLiteral(". Verifique o espaço disponível em disco!"));
        return false;
    }
    return true;
}
