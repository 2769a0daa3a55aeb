// The receipts of the dedicated TEF and the library's final word on each transaction: printed and
// confirmed, cancelled when its receipt was not printed, or resolved when found pending.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/copia_arquivo.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/lista_arquivos.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "payment/tef/arquivo_controle_tef.h"
#include "payment/tef/clisitef.h"
#include "payment/tef/confirmadas_tef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/painel_tef.h"
#include "payment/tef/tef_dedicada.h"
#include "printers/impfiscal.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

const QString Regua80 = QString(80, '=');

// How the pending files are resolved.
enum class Resolucao {
    DeixarComComprovante,     // files with a receipt stay pending
    ConfirmarComComprovante,  // files with a receipt and an amount are confirmed
    ConfirmarVendaConcluida,  // as above, only when the sale's coupon was completed
    CancelarTodas,            // every file is cancelled, receipt or not
};

struct Transacao {
    QString documento, data, hora;
};

Transacao transacao(const QStringList& linhas) {
    const QStringList p = CampoControle(linhas, QStringLiteral("PARAMETROSFUNCAO:")).split(QStringLiteral("þ"));
    return {p.value(2), p.value(3), p.value(4)};
}

void finalize(int confirma, const Transacao& t) {
    cliSiTef().FinalizaTransacaoSiTefInterativo(confirma, t.documento, t.data, t.hora);
}

// Noted before the library's word: a stop in between leaves the NSU refused for a new sale, never
// a confirmed one taken again.
void confirme(const Transacao& t, const QStringList& linhas) {
    RegistreConfirmadaTEF(ArquivoConfirmadasTEFDedicada(), CampoControle(linhas, QStringLiteral("133:")));
    finalize(1, t);
}

void configure() {
    const ConfiguracaoTEF& c = configuracaoTEF();
    TfrmTEFDedicada_Main::MensagemErroConfiguracao(TfrmTEFDedicada_Main::SITEF_ConfiguraIntSiTefInterativo(
        c.SITEF_EnderecoIP, c.SITEF_CodigoLoja, 0, c.SITEF_NumeroTerminal));
}

// The control files to handle: the named one, or every ".TEF" of the pending folder. 1 when the
// named one is missing, -1 when there is none at all, 0 otherwise.
int arquivosPendentes(const QString& arquivo, QStringList& lista) {
    lista.clear();
    if (!arquivo.isEmpty()) {
        if (!QFileInfo::exists(PastaSiTefTemp() + arquivo)) return 1;
        lista << arquivo;
        return 0;
    }
    lista = ListaArquivosMascara(PastaSiTefTemp() + QStringLiteral("*.TEF"));
    return lista.isEmpty() ? -1 : 0;
}

QString mensagemLeitura(const QString& arquivo) {
    return QStringLiteral("** ATENÇÃO ** SITEF - PrintComprovanteSITEF\r\rErro de leitura no arquivo controle da transação \"") +
           PastaSiTefTemp() + arquivo + QStringLiteral("\". Verifique a causa do problema e tente novamente!");
}

// The library's file read whole: one cut short would print or confirm part of a receipt.
bool carregue(const QString& arquivo, QStringList& linhas) {
    return LeiaArquivoExternoRelatando(PastaSiTefTemp() + arquivo, linhas) && !linhas.join(QString()).trimmed().isEmpty();
}

// Keeps a handled file in the handled folder (under the name given) and then drops it from the
// pending one; the library's word is given in between, so a stop at any point leaves the file
// pending for the next resolution.
bool arquive(const QString& arquivo, const QString& nomeFinal, const QStringList& linhas,
             const std::function<void()>& palavraFinal, const QString& mensagemErro) {
    QDir().mkpath(PastaSiTef());
    const bool salvo = SaveFileFromStringList(PastaSiTef() + nomeFinal, linhas);
    if (!salvo) MostreErro(mensagemErro);
    palavraFinal();
    if (salvo) QFile::remove(PastaSiTefTemp() + arquivo);
    return salvo;
}

QString erroDisco(const char* fim) {
    return QStringLiteral("ERRO EM DISCO AO SALVAR ARQUIVO NA PASTA ") + PastaSiTef() + QStringLiteral("!\r") +
           QString::fromUtf8(fim);
}

int resolvaPendentes(const QString& arquivo, int32_t documento, Resolucao resolucao) {
    const EstadoMain& e = frmMain();
    const QDateTime agora = relogio().agora();
    const QString log = caminho(e.PastaLog, QStringLiteral("SITEF NCONF_") + agora.toString(QStringLiteral("MMyyyy")) +
                                                QStringLiteral(".LOG"));
    const QString cabecalho = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + ' ' + e.NomeMaquina + ' ' + e.NumeroSerieECF;
    // The library is configured only when there is something for it.
    QStringList lista;
    if (const int r = arquivosPendentes(arquivo, lista)) return r;
    configure();
    for (const QString& nome : lista) {
        if (!ControleDesteTerminal(nome)) continue;
        QStringList linhas;
        if (!carregue(nome, linhas)) {
            const QString texto = mensagemLeitura(nome);
            MostreMensagem(texto);
            anexeLinhas(log, {QString(), cabecalho, Regua80, QStringLiteral("MENSAGEM APRESENTADA NA TELA PARA O OPERADOR: "),
                              QString(texto).replace(QLatin1String("\r\r"), QStringLiteral(" ")), Regua80});
            continue;
        }
        anexeLinhas(log, QStringList{QString(), cabecalho, Regua80} + linhas + QStringList{QString(80, '-')});
        if (documento > 0 && TextoToInteiro(CampoControle(linhas, QStringLiteral("NUMERO_CF:"))) != documento) continue;
        const Transacao t = transacao(linhas);
        const QString nsu = CampoControle(linhas, QStringLiteral("135:"));
        const QString valorTexto = CampoControle(linhas, QStringLiteral("VALOR_R$:"));
        const bool comComprovante = TemCampoControle(linhas, QStringLiteral("121:")) || TemCampoControle(linhas, QStringLiteral("122:"));
        const QString debug = nome + QStringLiteral(".DEBUG");
        bool confirmada = false;
        if (comComprovante && resolucao != Resolucao::CancelarTodas) {
            if (resolucao == Resolucao::DeixarComComprovante) continue;
            const bool confirmar = resolucao == Resolucao::ConfirmarComComprovante ||
                                   servicosTEFDedicada().vendaConcluida(TextoToInteiro(t.documento)) == 1;
            const QString titulo = QStringLiteral("ATENÇÃO - TRANSAÇÃO TEF");
            if (confirmar && TextoToValor(valorTexto) > Valor()) {
                anexeLinhas(log, {QStringLiteral("ENVIADO COMANDO DE \"CONFIRMACAO\" DA TRANSACAO PARA O GERENCIADOR SITEF"), Regua80});
                arquive(nome, debug, linhas, [&] { confirme(t, linhas); }, erroDisco("VERIFIQUE O ESPAÇO DISPONÍVEL EM DISCO!"));
                anexeLinhas(log, {QStringLiteral("MENSAGEM APRESENTADA NA TELA PARA O OPERADOR: "),
                                  QStringLiteral("ATENÇÃO A transação NSU ") + nsu + QStringLiteral(" no valor de R$ ") + valorTexto +
                                      QStringLiteral(" teve seu processo interrompido! Por favor, faça a REIMPRESSÃO do "
                                                     "comprovante para verificar se a transação foi efetivada!")});
                TfrmMyTimerDialog::MostreDialogo(
                    titulo,
                    QStringLiteral("A transação NSU ") + nsu + QStringLiteral(" no valor de R$ ") + valorTexto +
                        QStringLiteral(" teve seu processo INTERROMPIDO! Por favor, faça a REIMPRESSÃO do comprovante para "
                                       "verificar se a transação foi efetivada!"),
                    bdOk, mrOk, 10, 0, 0);
                confirmada = true;
            } else {
                const QString texto = QStringLiteral("A transação NSU ") + nsu +
                                      QStringLiteral(" será cancelada devido a problemas na impressão do comprovante! FAVOR "
                                                     "RETER O CUPOM!");
                anexeLinhas(log, {QStringLiteral("MENSAGEM APRESENTADA NA TELA PARA O OPERADOR: "), texto, QString()});
                TfrmMyTimerDialog::MostreDialogo(titulo, texto, bdOk, mrOk, 10, 0, 0);
            }
        }
        if (confirmada) continue;
        anexeLinhas(log, {QStringLiteral("ENVIADO COMANDO DE NAO CONFIRMACAO DA TRANSACAO PARA O GERENCIADOR SITEF"), Regua80});
        arquive(nome, debug, linhas, [&] { finalize(0, t); }, erroDisco("VERIFIQUE O ESPAÇO DISPONÍVEL EM DISCO!"));
    }
    return 9;
}

}  // namespace

int TfrmTEFDedicada_Main::PrintComprovanteSITEF(const QString& arquivo, int32_t documento, bool cancelarSeNaoImpresso) {
    QStringList lista;
    if (const int r = arquivosPendentes(arquivo, lista)) return r;
    configure();
    int resultado = 9;
    for (const QString& nome : lista) {
        if (!ControleDesteTerminal(nome)) continue;
        QStringList linhas;
        if (!carregue(nome, linhas)) {
            MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), mensagemLeitura(nome), mtWarning, 0, mrOk, mbOK);
            continue;
        }
        if (documento > 0 && TextoToInteiro(CampoControle(linhas, QStringLiteral("NUMERO_CF:"))) != documento) continue;
        const Transacao t = transacao(linhas);
        const int32_t forma = TextoToInteiro(CampoControle(linhas, QStringLiteral("CODIGO_FORMAPG:")));
        QStringList comprovante;
        const QString via1 = TextoComprovanteControle(linhas, QStringLiteral("121"));
        const QString via2 = TextoComprovanteControle(linhas, QStringLiteral("122"));
        if (!via1.isEmpty()) comprovante << via1.split(QStringLiteral("þ"));
        if (!via2.isEmpty()) {
            if (frmMain().ImpressoraComGuilhotina) comprovante << QStringLiteral("@CORTE");
            comprovante << via2.split(QStringLiteral("þ"));
        }
        if (!comprovante.isEmpty() && !ImprimaComprovanteSITEF(comprovante, linhas)) {
            if (cancelarSeNaoImpresso) {
                MostreInformacao(QStringLiteral("ATENÇÃO!\r\rTRANSAÇÃO NÃO FOI EFETUADA - FAVOR RETER O CUPOM!"));
                linhas << QStringLiteral("PEMU_TRANSACAO_CANCELADA");
                arquive(nome, nome, linhas, [&] { finalize(0, t); }, erroDisco("VERIFIQUE O ESPAÇO DISPONÍVEL EM DISCO!"));
            }
            continue;
        }
        if (!comprovante.isEmpty() && forma > 0) {
            servicosTEFDedicada().entregueDadosCartao(forma, CampoControle(linhas, QStringLiteral("134:")),
                                                      DadosCartaoControle(linhas));
        }
        linhas << QStringLiteral("IMPRESSAO_COMPROVANTE: ") + relogio().agora().toString(QStringLiteral("dd/MM/yyyy")) +
                      QStringLiteral(" - ") + relogio().agora().toString(QStringLiteral("HH:mm:ss"));
        arquive(nome, nome, linhas, [&] { confirme(t, linhas); }, erroDisco("VERIFIQUE O ESPAÇO LIVRE EM DISCO!"));
        resultado = 0;
    }
    return resultado;
}

bool TfrmTEFDedicada_Main::ImprimaComprovanteSITEF(const QStringList& comprovante, const QStringList& controle) {
    EstadoMain& e = frmMain();
    const uint16_t porta = uint16_t(std::max(0, e.PortaECF));
    TEFDedicadaStatus(QStringLiteral("Processando, aguarde..."));
    const int32_t documento = TextoToInteiro(CampoControle(controle, QStringLiteral("NUMERO_CF:")));
    const int32_t forma = TextoToInteiro(CampoControle(controle, QStringLiteral("CODIGO_FORMAPG:")));
    const Valor valor = TextoToValor(CampoControle(controle, QStringLiteral("VALOR_R$:")));
    bool vinculado = false;
    if (documento > 0 && forma > 0 && valor > Valor() && !e.ModoDFe() && porta > 0) {
        QString coo;
        if (ImpFiscal_NumeroCupom(porta, coo) == 0) {
            const int32_t atual = TextoToInteiro(coo);
            vinculado = atual == documento || atual == documento + 1;
        }
    }
    QString mensagem;
    uint16_t r = 0;
    TEFDedicadaStatusCliente(QStringLiteral("Imprimindo comprovante da transação, aguarde..."));
    if (vinculado) {
        RegFormaPagamento f;
        QString descricao;
        if (ReturnFormaPagamento_ByIndex(forma, f)) {
            descricao = f.leia<"DESCRICAOFISCAL">().trimmed();
        } else {
            MostreMensagem(QStringLiteral("Não foi possível ler informações da forma de pagamento utilizada para a transação "
                                          "TEF!\rSerá feita uma tentativa de impressão do comprovante via \"Comprovante Não "
                                          "Fiscal Vinculado\"."));
        }
        QElapsedTimer tempo;
        tempo.start();
        r = ImprimaComprovanteNaoFiscal(porta, documento, descricao, comprovante, 1, mensagem);
        e.SystemLog(QStringLiteral("Passo.6.ImprimaComprovanteSITEF.ImprimaComprovanteNaoFiscal:") +
                    QString::number(tempo.elapsed() / 1000.0, 'f', 3) + 's');
    } else {
        r = ImprimaRelatorioGerencial(porta, comprovante, 1, mensagem);
    }
    bool impresso = r == 0;
    while (!impresso) {
        EmitaBipe();
        TEFDedicadaStatusOperador(QStringLiteral("Erro ao imprimir comprovante!!!"));
        if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO - Erro ao imprimir comprovante"),
                                             QStringLiteral("Ocorreu um erro de comunicação com a impressora ao imprimir o "
                                                            "comprovante de transação TEF! Deseja tentar imprimir novamente?"),
                                             bdSim | bdNao, mrYes, 3, 0, 0) == mrYes) {
            e.MostrarStatus(QStringLiteral("Imprimindo comprovante de transação, aguarde..."));
            TEFDedicadaStatusOperador(QStringLiteral("Imprimindo comprovante da transação, aguarde..."));
            r = ImprimaRelatorioGerencial(porta, comprovante, 1, mensagem);
            if (r == 0) {
                impresso = true;
                break;
            }
            TEFDedicadaStatusOperador(QStringLiteral("Erro ") + QString::number(r) + QStringLiteral(" ao imprimir comprovante!!!"));
            MostreMensagem(QStringLiteral("(ERRO ") + QString::number(r) + QStringLiteral(") ") + mensagem);
            continue;
        }
        const bool cancelar = TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO - Você escolheu NÃO imprimir!"),
                                                               QStringLiteral("Você escolheu NÃO imprimir o comprovante TEF.\r"
                                                                              "Deseja CANCELAR/ESTORNAR a transação TEF?"),
                                                               bdSim | bdNao, mrNo, 0, 0, 0) == mrYes;
        if (cancelar) {
            TEFDedicadaStatusOperador(QStringLiteral("Operação CANCELADA/ESTORNADA..."));
            TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO - Você escolheu NÃO imprimir e cancelar transação TEF!"),
                                             QStringLiteral("Transação TEF cancelada!"), bdOk, mrOk, 0, 3, mrOk);
        } else {
            TEFDedicadaStatusOperador(QStringLiteral("Operação CONFIRMADA SEM impressão..."));
            TfrmMyTimerDialog::MostreDialogo(
                QStringLiteral("ATENÇÃO - Você escolheu NÃO imprimir o comprovante e CONFIRMAR a transação TEF!"),
                QStringLiteral("Transação TEF CONFIRMADA SEM impressão do comprovante! Em caso de necessidade de impressão "
                               "do comprovante, acesse o menu administrativo do TEF."),
                bdOk, mrOk, 0, 3, mrOk);
        }
        impresso = !cancelar;
        break;
    }
    TEFDedicadaStatusFechar();
    e.MostrarStatus({});
    return impresso;
}

int TfrmTEFDedicada_Main::EnvieNaoConfirmacaoComprovanteTEF(const QString& arquivo, int32_t documento,
                                                            bool confirmarPendentes) {
    return resolvaPendentes(arquivo, documento,
                            confirmarPendentes ? Resolucao::ConfirmarComComprovante : Resolucao::DeixarComComprovante);
}

int TfrmTEFDedicada_Main::DesfacaTransacoesVenda(int32_t documento) {
    return resolvaPendentes({}, documento, Resolucao::CancelarTodas);
}

int TfrmTEFDedicada_Main::DesfacaTransacao(const QString& arquivo) {
    return resolvaPendentes(arquivo, 0, Resolucao::CancelarTodas);
}

QString ArquivoConfirmadasTEFDedicada() { return caminho(frmMain().PastaPrograma, QStringLiteral("SITEF_CONFIRMADAS.TXT")); }

bool NSUTomadoTEFDedicada(const QString& nsu, const QString& controle) {
    const QString n = nsu.trimmed();
    if (n.isEmpty()) return false;
    if (LeiaConfirmadasTEF(ArquivoConfirmadasTEFDedicada()).contains(n)) return true;
    // Another transaction still waiting for its receipt (another line of the same sale).
    for (const QString& nome : ListaArquivosMascara(PastaSiTefTemp() + QStringLiteral("*.TEF"))) {
        if (nome.compare(controle, Qt::CaseInsensitive) == 0 || !ControleDesteTerminal(nome)) continue;
        QStringList linhas;
        if (LeiaArquivoExternoRelatando(PastaSiTefTemp() + nome, linhas) && CampoControle(linhas, QStringLiteral("133:")) == n)
            return true;
    }
    return false;
}

void TEFDedicada_NaoConfirmePendentes() {
    for (const QString& nome : ListaArquivosMascara(PastaSiTefTemp() + QStringLiteral("*.TEF"))) {
        // The first resolution handles every file; the later ones find theirs gone.
        if (!QFileInfo::exists(PastaSiTefTemp() + nome)) continue;
        QStringList linhas;
        if (!LeiaArquivoExternoRelatando(PastaSiTefTemp() + nome, linhas)) {
            MostreErro(QStringLiteral("Erro ao ler informações do arquivo \"") + PastaSiTefTemp() + nome + QStringLiteral("\"!"));
            continue;
        }
        resolvaPendentes({}, 0, Resolucao::ConfirmarVendaConcluida);
    }
}

void TfrmTEFDedicada_Main::ArquiveArquivosSITEF() {
    const QString arquivo = comBarra(caminho(frmMain().PastaLog, QStringLiteral("SITEF")));
    QDir().mkpath(arquivo);
    for (const QString& mascara : {QStringLiteral("*.TEF"), QStringLiteral("*.DEBUG")}) {
        for (const QString& nome : ListaArquivosMascara(PastaSiTef() + mascara)) {
            QFile::remove(arquivo + nome);
            if (CopieArquivo(PastaSiTef() + nome, arquivo + nome)) QFile::remove(PastaSiTef() + nome);
        }
    }
}
