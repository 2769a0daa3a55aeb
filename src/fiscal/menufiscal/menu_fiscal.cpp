#include "fiscal/menufiscal/menu_fiscal.h"

#include "fiscal/menufiscal/controle_encerrantes.h"
#include "fiscal/comandos/comandos_ecf.h"

#include "fiscal/legal/forms/frmarquivomagnetico.h"
#include "fiscal/legal/forms/frmvendasperiodo.h"
#include "registry/escolhas.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/costuras.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/md5.h"
#include "common/operador.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "coupon/abertura_cupom.h"
#include "coupon/estado_cupom.h"
#include "food/relatorios_contas.h"
#include "fiscal/forms/frmmenufiscal.h"
#include "fiscal/legal/movimento_ecf.h"
#include "fiscal/legal/registros_paf.h"
#include "common/dialogs/frmsavefile_main.h"
#include "fiscal/forms/frmmenufiscal_estoque.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include "fiscal/menufiscal/estoque_dia.h"
#include "printers/impfiscal.h"
#include "pumps/alertas_bicos.h"
#include "pumps/arquivo_manutbombas.h"

#include <QDir>

#include <utility>

namespace {

// A range of reductions or COOs as the pages check it, each refusal told.
bool faixaValida(const QString& nome, int inicial, int final_) {
    const auto recuse = [](const QString& texto) {
        MostreMensagem(texto);
        return false;
    };
    if (inicial <= 0) return recuse(QStringLiteral("Valor ") + nome + QStringLiteral(" inicial deve ser maior que 0!"));
    if (final_ <= 0) return recuse(QStringLiteral("Valor ") + nome + QStringLiteral(" final deve ser maior que 0!"));
    if (final_ < inicial)
        return recuse(QStringLiteral("Valor ") + nome + QStringLiteral(" inicial não pode ser superior ao final!"));
    return true;
}

uint16_t porta() { return uint16_t(frmMain().PortaECF); }

QString centralize(const QString& texto, int largura) {
    const int resto = largura - int(texto.size());
    return resto <= 0 ? texto : QString(resto / 2, ' ') + texto;
}

}  // namespace

QString ArquivoLogMenuFiscal() {
    return caminho(frmMain().PastaDados, QStringLiteral("W6169352_") + ReturnDataAtual().mid(6, 4) + QStringLiteral(".LAC"));
}

void GraveLogMenuFiscal(const QString& texto) {
    const EstadoMain& m = frmMain();
    anexeLinha(ArquivoLogMenuFiscal(), ReturnDataAtual() + ' ' + ReturnHoraAtual() + QStringLiteral(" v.") + m.VersaoSistema +
                                           QStringLiteral(" (ECF ") + m.NumeroSerieECF + QStringLiteral(") : ") + texto);
}

QString ArquivoMD5Autenticados() { return caminho(frmMain().PastaPrograma, QStringLiteral("PEMUPDV_MD5.TXT")); }

bool GraveArquivoMD5Autenticados(const QString& pastaProgramas) {
    const bool desta = pastaProgramas.isEmpty();
    const QString pasta = !desta ? pastaProgramas
                          : QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QString();
    if (pasta.isEmpty()) return false;
    // This program first, then the others beside it by name.
    const QString programa = desta ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : QString();
    QStringList nomes;
    if (!programa.isEmpty()) nomes << programa;
    for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files | QDir::Executable, QDir::Name))
        if (f.fileName() != programa) nomes << f.fileName();
    QStringList linhas;
    for (const QString& nome : std::as_const(nomes)) {
        const std::optional<QByteArray> md5 = Md5::deArquivo(caminho(pasta, nome));
        // A program that cannot be read is no authenticated one: the list is not written half.
        if (!md5) return false;
        linhas << QString::fromLatin1(md5->toUpper()) + QStringLiteral("  ") + nome;
    }
    return SaveFileFromStringList(ArquivoMD5Autenticados(), linhas);
}

QStringList LinhasIdentificacaoPAF(int largura) {
    const IdentificacaoPAF id = IdentificacaoPrograma();
    QStringList l;
    l << centralize(QStringLiteral("IDENTIFICAÇÃO DO PAF-ECF"), largura) << QString();
    l << QStringLiteral("Versao: ") + id.versao;
    l << (QStringLiteral("Principal executavel: ") + id.nomePrograma).left(32);
    l << QStringLiteral("MD5: ") + id.md5Executavel;
    const std::optional<QByteArray> md5Lista = Md5::deArquivo(ArquivoMD5Autenticados());
    l << QString() << QStringLiteral("Txt autenticado: PEMUPDV_MD5.TXT")
      << QStringLiteral("MD5: ") + (md5Lista ? QString::fromLatin1(md5Lista->toLower()) : QString());
    l << QString() << QStringLiteral("Versao ER PAF-ECF: ") + id.versaoER;
    l << QString() << (QStringLiteral("N.SERIE ECF: ") + frmMain().NumeroSerieECF).left(63);
    return l;
}

QStringList LinhasParametrosConfiguracao(int largura, const QString& perfil) {
    return {centralize(QStringLiteral("PARAMETROS DE CONFIGURACAO"), largura), QString(largura, ' '), QString(largura, ' '),
            (QStringLiteral("PERFIL DE REQUISITOS DO PAF-ECF: ") + (perfil == QLatin1String("*") ? QStringLiteral("ND") : perfil))
                .leftJustified(largura, ' '),
            QString(largura, ' ')};
}

QVector<OpcaoMenuFiscal> MenuFiscal::MonteOpcoes() {
    const EstadoMain& m = frmMain();
    const bool food = m.ModoFood;
    QVector<OpcaoMenuFiscal> o;
    if (m.ModoNFCe() && m.UF.trimmed().toUpper() == QLatin1String("MG")) {
        o << OpcaoMenuFiscal{QStringLiteral("Relatório de Encerrantes"), 4};
        if (food) o << OpcaoMenuFiscal{QStringLiteral("Mesas abertas"), 11} << OpcaoMenuFiscal{QStringLiteral("Transf. Mesas"), 12};
        return o;
    }
    const bool semEncerrantes = m.ModoDFe() || food;
    o << OpcaoMenuFiscal{QStringLiteral("LX"), 0} << OpcaoMenuFiscal{QStringLiteral("LMF"), 1}
      << OpcaoMenuFiscal{QStringLiteral("Arq. MF"), 2} << OpcaoMenuFiscal{QStringLiteral("Arq. MFD"), 3};
    if (!semEncerrantes) o << OpcaoMenuFiscal{QStringLiteral("Relatório de Encerrantes"), 4};
    o << OpcaoMenuFiscal{QStringLiteral("Identificação do PAF-ECF"), 5};
    if (!semEncerrantes) o << OpcaoMenuFiscal{QStringLiteral("Abastecimentos Pendentes"), 6};
    o << OpcaoMenuFiscal{QStringLiteral("Vendas do Período"), 7} << OpcaoMenuFiscal{QStringLiteral("Tab. Índice Técnico Produção"), 8}
      << OpcaoMenuFiscal{QStringLiteral("Parâmetros de configuração"), 9} << OpcaoMenuFiscal{QStringLiteral("Registros do PAF-ECF"), 10};
    if (food) o << OpcaoMenuFiscal{QStringLiteral("Mesas abertas"), 11} << OpcaoMenuFiscal{QStringLiteral("Transf. Mesas"), 12};
    if (!semEncerrantes) o << OpcaoMenuFiscal{QStringLiteral("Manutenção de bomba"), CodigoManutencaoBombas};
    return o;
}

QString MenuFiscal::TextoLocalMD5() {
    // The folder as the disk names it: in capitals it would name no folder where names have case.
    return QStringLiteral("Local de gravação do arquivo TXT contendo a lista de arquivos autenticados e seus respectivos "
                          "códigos MD-5:\n") +
           QDir::toNativeSeparators(ArquivoMD5Autenticados());
}

bool MenuFiscal::ManutencaoBombas(const QString& inicial, const QString& final_) {
    if (!datasValidas(inicial, final_)) return false;
    GraveLogMenuFiscal(QStringLiteral("Manutenção de bomba [Período: de ") + inicial + QStringLiteral(" até ") + final_ +
                       QStringLiteral("]"));
    return GereArquivoManutBombas(DataToDiaSerial(inicial), DataToDiaSerial(final_));
}

MenuFiscal::MenuFiscal(FontesEncerrantesZ fontes) : fontes_(std::move(fontes)), opcoes_(MonteOpcoes()) {}

void MenuFiscal::comunicando(const QString& texto) { frmMain().MostrarStatus(texto); }

void MenuFiscal::relate(uint16_t r, const QString& retorno) {
    resultado_ = r;
    if (r != 0) ImpFiscal_MostraErro(r);
    else ECF_TrateRetorno(retorno, nullptr);
}

void MenuFiscal::leituraX() {
    QString retorno;
    const EstadoMain& m = frmMain();
    if (m.ModeloECF == 10) {
        comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
        if (ImpFiscal_AberturaDoDia(porta(), retorno) == 0) {
            comunicando({});
            return;
        }
        const uint16_t r = ImpFiscal_LeituraX(porta(), retorno);
        comunicando({});
        relate(r, retorno);
        if (r == 0) MostreInformacao(QString::fromUtf8(TextoLeituraXEmitida));
        return;
    }
    // The day's closing-totalizer control goes with the X reading; the models that print the
    // control report in its place skip the reading.
    QStringList encerrantes;
    RelatorioControleEncerrantes(ReturnDiaSerialHoje(), m.NumeroPDV, encerrantes, fontes_);
    if (m.PortaECF == 0) {
        TfrmShowMemo_ECF::MostreRelatorioLista(encerrantes, QStringLiteral("CONTROLE DE ENCERRANTES.TXT"),
                                               QStringLiteral("CONTROLE DE ENCERRANTES"), false);
        return;
    }
    const bool semLeitura = !encerrantes.isEmpty() &&
                            QStringLiteral("|1|2|3|4|5|7|8|9|12|22|").contains(u'|' + QString::number(m.ModeloECF) + u'|');
    if (!semLeitura) {
        comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
        const uint16_t r = ImpFiscal_LeituraX(porta(), retorno);
        comunicando({});
        if (r != 0) {
            ImpFiscal_MostraErro(r);
            return;
        }
        if (!ECF_TrateRetorno(retorno, nullptr)) return;
    }
    if (!encerrantes.isEmpty()) {
        comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
        resultado_ = ImpFiscal_ImprimeRelatorioGerencialNomeado(porta(), QStringLiteral("ENCERRANTES"), encerrantes, 1, retorno);
        comunicando({});
        if (resultado_ != 0) return;
    }
    MostreInformacao(QString::fromUtf8(TextoLeituraXEmitida));
}

void MenuFiscal::imprimaRelatorioContas(const QString& procurando, const std::function<void(QStringList&)>& relatorio,
                                        const QString& nome, const QString& nenhum) {
    EstadoMain& m = frmMain();
    QStringList linhas;
    m.ProcessandoAbrirSemBarra(procurando);
    relatorio(linhas);
    m.ProcessandoFechar();
    if (linhas.isEmpty()) {
        MostreInformacao(nenhum);
        return;
    }
    QString retorno;
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    resultado_ = ImpFiscal_ImprimeRelatorioGerencialNomeado(porta(), nome, linhas, 1, retorno);
    comunicando({});
    if (resultado_ != 0) ImpFiscal_MostraErro(resultado_);
}

void MenuFiscal::ExecuteOpcao(int codigo) {
    EstadoMain& m = frmMain();
    VerifiqueEstoqueDoDia();
    const bool permitida = codigo == 0 || codigo == 1 || codigo == 2 || codigo == 3 || codigo == 5 || codigo == 6 ||
                           codigo == 9 || codigo == 11 || codigo == 12;
    if (permitida && !ImpFiscal_OperacaoPermitida()) return;
    const int largura = m.ColunasECF > 0 ? m.ColunasECF : 40;
    QString retorno;
    switch (codigo) {
    case 0:
        GraveLogMenuFiscal(QStringLiteral("LX"));
        leituraX();
        break;
    case 5: {
        GraveLogMenuFiscal(QStringLiteral("Identificação do PAF-ECF"));
        comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
        resultado_ = ImpFiscal_ImprimeRelatorioGerencialNomeado(porta(), QStringLiteral("IDENT. PAF-ECF"),
                                                                LinhasIdentificacaoPAF(largura), 1, retorno);
        comunicando({});
        // Its printer errors are shown as every other option's.
        if (resultado_ != 0) ImpFiscal_MostraErro(resultado_);
        break;
    }
    case 6: {
        GraveLogMenuFiscal(QStringLiteral("Abastecimentos pendentes"));
        QStringList linhas;
        m.ProcessandoAbrirSemBarra(QStringLiteral("Localizando abastecimentos pendentes, aguarde..."));
        const bool ha = RelatorioAbastecimentosPendentes(linhas, largura);
        m.ProcessandoFechar();
        if (!ha) {
            MostreInformacao(QStringLiteral("Nenhum abastecimento pendente foi localizado!"));
            break;
        }
        comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
        resultado_ = ImpFiscal_ImprimeRelatorioGerencialNomeado(porta(), QStringLiteral("ABAST. PENDENTE"), linhas, 1, retorno);
        comunicando({});
        if (resultado_ != 0) ImpFiscal_MostraErro(resultado_);
        break;
    }
    case 8:
        GraveLogMenuFiscal(QStringLiteral("Tab. Índice Técnico Produção"));
        MostreInformacao(QStringLiteral("Este PAF_ECF não executa funções de baixa de estoque com base em índices técnicos de "
                                        "produção, não podendo ser utilizado por estabelecimento que necessite deste recurso."));
        break;
    case 9: {
        GraveLogMenuFiscal(QStringLiteral("Parâmetros de Configuração"));
        const QStringList linhas = LinhasParametrosConfiguracao(largura, QStringLiteral("*"));
        if (m.PortaECF == 0) {
            TfrmShowMemo_ECF::MostreRelatorioLista(linhas, QStringLiteral("PAF_PARAMETROS_CONFIGURACAO.TXT"),
                                                   QStringLiteral("PARAMETROS DE CONFIGURACAO"), false);
            break;
        }
        m.ProcessandoAbrirSemBarra(QStringLiteral("Imprimindo parâmetros de configuração, aguarde..."));
        comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
        resultado_ = ImpFiscal_ImprimeRelatorioGerencialNomeado(porta(), QStringLiteral("PARAM.CONFIG"), linhas, 1, retorno);
        comunicando({});
        m.ProcessandoFechar();
        if (resultado_ != 0) ImpFiscal_MostraErro(resultado_);
        break;
    }
    case 4: {
        GraveLogMenuFiscal(QStringLiteral("Encerrantes"));
        QStringList linhas;
        RelatorioControleEncerrantes(ReturnDiaSerialHoje(), m.NumeroPDV, linhas, fontes_);
        if (linhas.isEmpty()) break;
        comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
        resultado_ = ImpFiscal_ImprimeRelatorioGerencialNomeado(porta(), QStringLiteral("ENCERRANTES"), linhas, 1, retorno);
        comunicando({});
        break;
    }
    case 7: {
        // The two "Vendas do Período" files: SINTEGRA and the EFD layout, each in its fiscal-menu mode.
        const int escolha = EscolhaNaLista(QStringLiteral("Selecione o tipo de relatório desejado :"),
                                           {QStringLiteral("Convênio 57/95"), QStringLiteral("Ato COTEPE/ICMS 09/08")}, 0);
        if (escolha == 0) TfrmArquivoMagneticoConv6902_Main::Execute(true);
        else if (escolha == 1) TfrmMenuFiscal_VendasNoPeriodo::ExibaVendasNoPeriodo();
        break;
    }
    case CodigoManutencaoBombas:
        // The view opens the page of dates; F4 there makes the file.
        break;
    case 10:
        // The view opens the page; F4 there makes the file.
        GraveLogMenuFiscal(QStringLiteral("Registros do PAF-ECF"));
        break;
    case 11:
        GraveLogMenuFiscal(QStringLiteral("Mesas abertas"));
        imprimaRelatorioContas(QStringLiteral("Localizando mesas abertas, aguarde..."),
                               [](QStringList& l) { RelatorioMesasAbertas(true, l); }, QStringLiteral("MESAS.ABERTAS"),
                               QStringLiteral("Nenhuma mesa aberta foi localizada!"));
        break;
    case 12:
        GraveLogMenuFiscal(QStringLiteral("Transferências de mesas"));
        imprimaRelatorioContas(QStringLiteral("Localizando transferências de mesas, aguarde..."), RelatorioTransferenciasMesa,
                               QStringLiteral("TRANSF.MESAS"), QStringLiteral("Nenhuma transferência de mesa foi localizada!"));
        break;
    default:
        break;
    }
}

bool MenuFiscal::RegistrosDoPAF(const QString& inicial, const QString& final_, bool estoqueParcial) {
    if (!DataValida(inicial)) {
        MostreMensagem(QStringLiteral("Informe a data inicial."));
        return false;
    }
    if (!DataValida(final_)) {
        MostreMensagem(QStringLiteral("Informe a data final."));
        return false;
    }
    if (DataToDiaSerial(inicial) > DataToDiaSerial(final_)) {
        MostreMensagem(QStringLiteral("Período informado inválido."));
        return false;
    }
    OpcoesRegistrosPAF o;
    o.de = DataToDiaSerial(inicial);
    o.ate = DataToDiaSerial(final_);
    o.ecf = frmMain().NumeroPDV;
    if (estoqueParcial) TfrmMenuFiscal_Estoque::EscolhaItens(o.produtos, o.combustiveis);
    EstadoMain& m = frmMain();
    m.ProcessandoAbrirSemBarra(QStringLiteral("Processando, aguarde...\rEste processo pode demorar alguns minutos e NÃO "
                                              "deve ser interrompido."));
    QString erro, arquivo;
    const bool ok = GereArquivoRegistrosDoPAF(o, erro, &arquivo);
    m.ProcessandoFechar();
    if (!ok) {
        MostreErro(erro);
        return false;
    }
    TfrmSaveFile_Main::MostreArquivoGerado(arquivo, QFileInfo(arquivo).completeBaseName());
    return true;
}

bool MenuFiscal::confirme(const QString& titulo, const QString& pergunta) {
    return MostreDialogoMensagem(titulo, pergunta, mtWarning, 0, mrNo, mbYes | mbNo) == mrYes;
}

bool MenuFiscal::datasValidas(const QString& inicial, const QString& final_) {
    if (!ValideData(inicial) || !ValideData(final_)) return false;
    if (DataToDiaSerial(inicial) > DataToDiaSerial(final_)) {
        MostreMensagem(QStringLiteral("Período solicitado inválido! Data inicial não pode ser posterior a final!"));
        return false;
    }
    return true;
}

bool MenuFiscal::LeituraMemoriaFiscalData(const QString& inicial, const QString& final_, QChar tipo, bool arquivo,
                                          bool cotepe) {
    if (!datasValidas(inicial, final_) || frmMain().PortaECF == 0) return false;
    const bool completa = tipo == QChar('c');
    if (!confirme(QStringLiteral("Leitura da Memória Fiscal"),
                  completa ? QStringLiteral("Deseja emitir uma leitura da Memória Fiscal Completa?")
                           : QStringLiteral("Deseja emitir uma leitura da Memória Fiscal Simplificada?")))
        return false;
    QString log = (completa ? QStringLiteral("LMFC [Período: de ") : QStringLiteral("LMFS [Período: de ")) + inicial +
                  QStringLiteral(" até ") + final_ + QStringLiteral("] ");
    if (!arquivo) log += QStringLiteral("[Destino: Impressora]");
    else {
        log += QStringLiteral("[Destino: Arquivo eletrônico]");
        if (completa)
            log += QStringLiteral(" [Gerar informações no layout do ato Cotepe 17/04 (por data): ") +
                   (cotepe ? QStringLiteral("T") : QStringLiteral("F")) + QStringLiteral("]");
    }
    GraveLogMenuFiscal(log);
    EstadoMain& m = frmMain();
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    m.ProcessandoAbrirSemBarra(QStringLiteral("Comunicando com a impressora... ESTE PROCESSO PODE DEMORAR ALGUNS MINUTOS E NÃO "
                                              "DEVE SER INTERROMPIDO."));
    QString retorno;
    QStringList linhas;
    uint16_t r = 0;
    if (!arquivo) r = ImpFiscal_LeituraMemoriaFiscalData(porta(), inicial, final_, tipo, retorno);
    else if (completa && cotepe) r = ImpFiscal_ArquivoMFAto1704(porta(), inicial, final_, retorno);
    else r = ImpFiscal_LeituraMemoriaFiscalSerialData(porta(), inicial, final_, tipo, retorno, linhas);
    comunicando({});
    m.ProcessandoFechar();
    relate(r, retorno);
    return r == 0;
}

bool MenuFiscal::LeituraMemoriaFiscalReducao(int inicial, int final_, QChar tipo, bool arquivo) {
    if (!faixaValida(QStringLiteral("da redução"), inicial, final_)) return false;
    if (frmMain().PortaECF == 0) return false;
    const bool completa = tipo == QChar('c');
    if (!confirme(QStringLiteral("Leitura da Memória Fiscal"),
                  completa ? QStringLiteral("Deseja emitir uma leitura da Memória Fiscal Completa?")
                           : QStringLiteral("Deseja emitir uma leitura da Memória Fiscal Simplificada?")))
        return false;
    const QString a = QString::number(inicial).rightJustified(4, '0'), b = QString::number(final_).rightJustified(4, '0');
    GraveLogMenuFiscal((completa ? QStringLiteral("LMFC [Redução: de ") : QStringLiteral("LMFS [Redução: de ")) + a +
                       QStringLiteral(" até ") + b + QStringLiteral("] ") +
                       (arquivo ? QStringLiteral("[Destino: Arquivo eletrônico]") : QStringLiteral("[Destino: Impressora]")));
    EstadoMain& m = frmMain();
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    m.ProcessandoAbrirSemBarra(QStringLiteral("Comunicando com a impressora... ESTE PROCESSO PODE DEMORAR ALGUNS MINUTOS E NÃO "
                                              "DEVE SER INTERROMPIDO."));
    QString retorno;
    QStringList linhas;
    const uint16_t r = arquivo ? ImpFiscal_LeituraMemoriaFiscalSerialReducao(porta(), a, b, tipo, retorno, linhas)
                               : ImpFiscal_LeituraMemoriaFiscalReducao(porta(), a, b, tipo, retorno);
    comunicando({});
    m.ProcessandoFechar();
    relate(r, retorno);
    return r == 0;
}

bool MenuFiscal::ArquivoMF(const QString& inicial, const QString& final_) {
    if (!datasValidas(inicial, final_) || frmMain().PortaECF == 0) return false;
    if (!confirme(QStringLiteral("Arq. MF"), QStringLiteral("Deseja gerar o arquivo Arq. MF?"))) return false;
    GraveLogMenuFiscal(QStringLiteral("Arq. MF [Período: de ") + inicial + QStringLiteral(" até ") + final_ +
                       QStringLiteral("] [Destino: Arquivo eletrônico]"));
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    QString retorno;
    const uint16_t r = ImpFiscal_ArquivoBinarioMF(porta(), inicial, final_, retorno);
    comunicando({});
    relate(r, retorno);
    return r == 0;
}

bool MenuFiscal::ArquivoMFDData(const QString& inicial, const QString& final_) {
    if (!datasValidas(inicial, final_) || frmMain().PortaECF == 0) return false;
    if (!confirme(QStringLiteral("Arquivo binário MFD"), QStringLiteral("Deseja gerar o Arquivo Binário da MFD?"))) return false;
    GraveLogMenuFiscal(QStringLiteral("Arq. MFD [Período: de ") + inicial + QStringLiteral(" até ") + final_ + QStringLiteral("]"));
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    QString retorno;
    const uint16_t r = ImpFiscal_ArquivoBinarioMFD(porta(), inicial, final_, 1, retorno);
    comunicando({});
    relate(r, retorno);
    return r == 0;
}

bool MenuFiscal::ArquivoMFDCOO(int inicial, int final_) {
    if (!faixaValida(QStringLiteral("do COO"), inicial, final_)) return false;
    if (frmMain().PortaECF == 0) return false;
    if (!confirme(QStringLiteral("Arquivo binário MFD"), QStringLiteral("Deseja gerar o Arquivo Binário da MFD?"))) return false;
    GraveLogMenuFiscal(QStringLiteral("Arq. MFD"));
    comunicando(QStringLiteral("Comunicando com a impressora, aguarde..."));
    QString retorno;
    const uint16_t r = ImpFiscal_ArquivoBinarioMFD(porta(), QString::number(inicial).rightJustified(6, '0'),
                                                   QString::number(final_).rightJustified(6, '0'), 2, retorno);
    comunicando({});
    relate(r, retorno);
    return r == 0;
}

void ExibaMenuFiscal(bool cupomAbertoNaTela, const FontesEncerrantesZ& fontes) {
    if (frmMain().ModoPV) return;
    if (cupomAbertoNaTela) {
        MostreInformacao(QStringLiteral("Acesso ao MENU FISCAL NÃO permitido pois existe Cupom Fiscal ABERTO no momento!"));
        return;
    }
    // The list the menu names is there, as the programs of this run are (read once a run: they
    // change only with an update, which starts the program again).
    static bool gravada = false;
    if (!gravada) gravada = GraveArquivoMD5Autenticados();
    if (!gravada)
        SystemLogAviso(QStringLiteral("Não foi possível gravar ") + QDir::toNativeSeparators(ArquivoMD5Autenticados()) + u'!');
    MenuFiscal logica(fontes);
    TfrmMenuFiscal forma(logica);
    operador().exibaModal(forma, QStringLiteral("TfrmMenuFiscal"));
    // The next coupon reads the printer's counters again.
    ECF_AtualizeContadores();
}
