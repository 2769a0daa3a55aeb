// The interactive dialogue with the library: a sale, a cheque consultation and the administrative
// functions, each a run of the same loop over the library's commands.
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "payment/tef/arquivo_controle_tef.h"
#include "payment/tef/clisitef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/frmtefdedicada_dialogos.h"
#include "payment/tef/painel_tef.h"
#include "payment/tef/tef_dedicada.h"
#include "registry/formas/formas_pagamento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

enum class TipoDialogo { Venda, Cheque, Administrativa };

constexpr const char* MensagemPinpad = "  PEMU SISTEMAS";
constexpr const char* ArquivoTicketCar = "PRODUTOS_TICKETCAR.txt";

QString comoTexto(Valor valor) { return ValorToTexto(valor); }

// Answers typed into a field: manual-entry fields carry card numbers, expiry dates and security
// codes, so a log or trace keeps only their length.
bool respostaDigitada(int comando) { return comando == 30 || comando == 34 || comando == 35; }

QString respostaRastreada(int comando, const QString& resposta) {
    return respostaDigitada(comando) ? QString(resposta.size(), '*') : resposta;
}

// The library's text as logged. A library that ends, or goes on, without writing its buffer
// leaves the till's typed answer there: that text is masked like the answer itself.
QString textoRegistrado(int comando, const QString& resposta, const QString& texto) {
    if (respostaDigitada(comando) && !resposta.isEmpty() && texto.contains(resposta)) return QString(texto.size(), '*');
    return texto;
}

class DialogoSiTef {
public:
    DialogoSiTef(TipoDialogo tipo, const QString& base) : tipo_(tipo), base_(base) {
        statusTEFDedicada().inicieDialogo();
        const QDateTime agora = relogio().agora();
        data_ = agora.toString(QStringLiteral("yyyyMMdd"));
        hora_ = agora.toString(QStringLiteral("HHmmss"));
        QDir().mkpath(PastaSiTefTemp());
        QDir().mkpath(PastaSiTef());
        for (const QString& ext : {QStringLiteral(".DEBUG"), QStringLiteral(".TMP"), QStringLiteral(".TEF")})
            QFile::remove(PastaSiTefTemp() + base_ + ext);
        const EstadoMain& e = frmMain();
        rastrear_ = e.DebugTransacaoSitef ||
                    QFileInfo::exists(encontreArquivo(e.PastaPrograma, QStringLiteral("DEBUG_SITEF.ON")));
    }

    QString tmp() const { return PastaSiTefTemp() + base_ + QStringLiteral(".TMP"); }
    QString tef() const { return PastaSiTefTemp() + base_ + QStringLiteral(".TEF"); }
    QString debug() const { return PastaSiTef() + base_ + QStringLiteral(".DEBUG"); }
    const QString& data() const { return data_; }
    const QString& hora() const { return hora_; }

    void linhaControle(const QString& linha) const { anexeLinha(tmp(), linha); }
    void registre(const QString& linha) {
        memo_ << linha;
        if (tipo_ == TipoDialogo::Administrativa) {
            anexeLinha(debug(), linha);
            if (frmMain().DebugTransacaoSitef) frmMain().SystemLog(linha);
        }
    }

    // Configuration and pinpad; 0 when both are ready, else the result of the dialogue.
    int prepare() {
        ConfiguracaoTEF& c = configuracaoTEF();
        rastreie({QStringLiteral(""), QStringLiteral(" Endereco IP: ") + c.SITEF_EnderecoIP,
                  QStringLiteral(" Código loja: ") + c.SITEF_CodigoLoja,
                  QStringLiteral(" Número terminal: ") + c.SITEF_NumeroTerminal});
        const int r = TfrmTEFDedicada_Main::MensagemErroConfiguracao(TfrmTEFDedicada_Main::SITEF_ConfiguraIntSiTefInterativo(
            c.SITEF_EnderecoIP, c.SITEF_CodigoLoja, 0, c.SITEF_NumeroTerminal));
        registre(QStringLiteral("ConfiguraIntSiTefInterativo : Resultado = ") + QString::number(r));
        if (r != 0) return ResultadoTEFDedicada::ErroConfiguracao;
        const int pinpad = cliSiTef().VerificaPresencaPinPad();
        if (pinpad == 1) return 0;
        QString titulo = QStringLiteral("Erro de Comunicação Sitef");
        QString texto;
        if (pinpad == -1) {
            texto = QStringLiteral("Falha de comunicação com o Pinpad.\r\rBiblioteca de acesso ao PinPad não encontrada"
                                   "(CliSiTef.DLL).\rPor favor, entre em contato com o administrador da rede ou o "
                                   "gerente responsável!");
        } else if (pinpad == 0) {
            texto = QStringLiteral("Falha de comunicação com o Pinpad.\r\r- Verifique as conexões USB do aparelho\r- Tente "
                                   "retirar, reinserir e realize o teste novamente\rSe o problema persistir entre em "
                                   "contato com o seu departamento de TI");
        } else {
            titulo = QStringLiteral("Erro ") + QString::number(pinpad) + QStringLiteral(" de Comunicação Sitef");
            texto = QStringLiteral("Falha de comunicação com o Pinpad.\r\rBiblioteca de acesso ao PinPad retornou erro NÃO "
                                   "documentado (código ") +
                    QString::number(pinpad) +
                    QStringLiteral(".\rPor favor, entre em contato com o administrador da rede ou o gerente responsável!");
        }
        TfrmMyTimerDialog::MostreDialogo(titulo, texto, bdOk, mrOk, 5, 0, 0);
        return ResultadoTEFDedicada::ErroPinpad;
    }

    // Starts the library's function; 10000 when the dialogue goes on.
    int inicie(int funcao, const QString& valor, const QString& documento, const QString& restricoes) {
        const QString operador = frmMain().NomeMaquina;
        QString parametros = QStringLiteral("PARAMETROSFUNCAO:");
        for (const QString& p : {QString::number(funcao), valor, documento, data_, hora_, operador, restricoes, QString()})
            parametros += p + QStringLiteral("þ");
        linhaControle(parametros);
        const int r = TfrmTEFDedicada_Main::MensagemErroFuncao(
            cliSiTef().IniciaFuncaoSiTefInterativo(funcao, valor, documento, data_, hora_, operador, restricoes, {}));
        registre(QStringLiteral("IniciaFuncaoSiTefInterativo : Resultado = ") + QString::number(r));
        iniciado_ = r == RetornoSiTef::Continua;
        return r;
    }

    // The loop over the library's commands; the library's last return.
    int execute();

    // What the dialogue ends with; the result of the sale or consultation.
    int conclua(int retorno, const QString& tituloFalha) {
        TEFDedicadaStatusCliente({});
        int resultado = ResultadoTEFDedicada::Nada;
        if (retorno == 0) {
            if (temComprovante_) {
                // A receipt means the transaction was approved, NSU or not.
                resultado = ResultadoTEFDedicada::Aprovada;
                // The approved transaction's control file is what the next start confirms or undoes
                // it by: on the disk before the sale goes on.
                if (!MovaArquivoSincronizado(tmp(), tef()))
                    frmMain().SystemLog(QStringLiteral("Erro em disco ao gravar o controle da transação TEF ") + tef());
            } else {
                if (!ultimoOperador_.toUpper().contains(QLatin1String("AGUARDE")) && !ultimoOperador_.isEmpty())
                    MostreInformacao(ultimoOperador_);
                resultado = ResultadoTEFDedicada::SemComprovante;
            }
        } else {
            QString texto;
            switch (retorno) {
            case -5: texto = QStringLiteral("Sem comunicação com o SiTef!"); break;
            case -4: texto = QStringLiteral("Falta de memória para executar a função!"); break;
            case -3: texto = QStringLiteral("Fornecida uma modalidade inválida!"); break;
            case -2: texto = QStringLiteral("Operação cancelada pelo operador!"); break;
            case -1: texto = QStringLiteral("Módulo SiTef NÃO inicializado!"); break;
            default: texto = QStringLiteral("Erro interno (") + QString::number(retorno) + QStringLiteral(") detectado pela rotina!");
            }
            TEFDedicadaStatusOperador(texto);
            if (retorno > 0)
                TfrmMyTimerDialog::MostreDialogo(
                    tituloFalha.isEmpty() ? QStringLiteral("Transação NÃO CONCLUIDA (ERRO ") + QString::number(retorno) + QStringLiteral(")!")
                                          : tituloFalha,
                    QStringLiteral("Transação NÃO CONCLUIDA pelo autorizador, faça as verificações abaixo:\r- Verifique as "
                                   "conexões de rede.\r- Verifique se o servidor TEF se encontra ativo.\r\rEm caso de dúvidas "
                                   "entre em contato com o administrador da rede ou o gerente responsável."),
                    bdOk, mrOk, 5, 0, 0);
            PausaTEF(1000);
        }
        return resultado;
    }

    // The end of every dialogue: the pinpad's message, the window closed, the log saved, the
    // temporary control file removed.
    void finalize() {
        if (iniciado_)
            cliSiTef().EscreveMensagemPermanentePinPad(QString::fromLatin1(MensagemPinpad).leftJustified(32, ' '));
        TEFDedicadaStatusFechar();
        statusTEFDedicada().termineDialogo();
        if (tipo_ == TipoDialogo::Administrativa) memo_ << QStringLiteral("*** FIM DE PROCESSAMENTO NORMAL ***");
        SaveFileFromStringList(debug(), memo_);
        QFile::remove(tmp());
    }

    bool temComprovante() const { return temComprovante_; }
    const QString& comprovante122() const { return comprovante122_; }
    QString dadosCartao() const { return comprovante122_ + blocosCartao_; }

private:
    void rastreie(const QStringList& linhas) const {
        if (!rastrear_) return;
        const QDateTime agora = relogio().agora();
        const QString prefixo = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QStringList saida;
        for (const QString& l : linhas) saida << (l.isEmpty() ? QString() : prefixo + l);
        anexeLinhas(caminho(frmMain().PastaPrograma,
                            QStringLiteral("DEBUG_SITEF_") + agora.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".TXT")),
                    saida);
    }
    void guardeCampo(long tipo, const QString& valor);
    void blocoCartao(bool& dado, const QString& chave, const QString& valor) {
        if (tipo_ != TipoDialogo::Venda || dado) return;
        dado = true;
        blocosCartao_ += QStringLiteral("ý") + chave + '=' + valor + QStringLiteral("ý");
    }
    int pecaCampo(int modo, const QString& titulo, int minimo, int maximo, QString& resposta);
    // The open document's items are read on the first fuel-card product request.
    bool temItensDocumento() {
        if (!itensLidos_) {
            itensLidos_ = true;
            itens_ = servicosTEFDedicada().produtosDocumento();
        }
        return !itens_.isEmpty();
    }
    int produtoDocumento(QString& resposta);

    TipoDialogo tipo_;
    QString base_, data_, hora_;
    QStringList memo_;
    bool rastrear_ = false;
    bool iniciado_ = false;
    int ultimoComando_ = 0;
    QString tituloMenu_, ultimoOperador_, ultimoCliente_;
    bool temComprovante_ = false;
    QString comprovante122_, blocosCartao_;
    bool creDeb_ = false, redeAut_ = false, bandeira_ = false;
    int decimaisCombustivel_ = 2;
    bool itensLidos_ = false;
    QStringList itens_;
    int proximoItem_ = 0;
    QStringList produtoTicketCar_;
};

void DialogoSiTef::guardeCampo(long tipo, const QString& valor) {
    QString v = UpperCaseAcentuado(valor);
    if (tipo == 121 || tipo == 122) {
        v.replace(QLatin1String("\r\n"), QStringLiteral("þ"));
        v.replace('\r', QStringLiteral("þ"));
        v.replace('\n', QStringLiteral("þ"));
    }
    const bool segundaVia = tipo == 122 && configuracaoTEF().SemSegundaViaComprovante && tipo_ != TipoDialogo::Administrativa;
    if (!segundaVia) linhaControle(QString::number(tipo) + ':' + v);
    switch (tipo) {
    case 100: blocoCartao(creDeb_, QStringLiteral("CRE_DEB"), valor); break;
    case 120:
        MostreDialogoMensagem(QStringLiteral("SiTef"),
                              QStringLiteral("Linha de autenticação do cheque a ser anotada em seu verso: \r\r") + valor,
                              mtInformation, 0, mrOk, mbOK);
        break;
    case 121:
    case 122:
        temComprovante_ = true;
        if (tipo == 122) comprovante122_ = tipo_ == TipoDialogo::Venda ? comprovante122_ + v : v;
        break;
    case 131: blocoCartao(redeAut_, QStringLiteral("REDE_AUT"), valor); break;
    case 132: blocoCartao(bandeira_, QStringLiteral("BANDEIRA"), valor); break;
    case 1126: decimaisCombustivel_ = valor.trimmed().toInt(); break;
    case 1011: produtoTicketCar_ = QStringList{valor}; break;
    case 1116:
    case 1025:
    case 1119: produtoTicketCar_ << valor; break;
    case 1120: {
        if (tipo_ != TipoDialogo::Administrativa || produtoTicketCar_.size() != 4) break;
        // Index, merchandise type, branch, code, description: left-aligned, cut to width.
        const auto colunas = [](const QStringList& c) {
            return AlinheTextoEsquerda(c[0], 6) + QStringLiteral("   |") + AlinheTextoEsquerda(c[1], 15) +
                   QStringLiteral("   |") + AlinheTextoEsquerda(c[2], 4) + QStringLiteral("   |") +
                   AlinheTextoEsquerda(c[3], 16) + QStringLiteral("   |") + AlinheTextoEsquerda(c[4], 50);
        };
        const QString arquivo = caminho(frmMain().PastaTemp, QString::fromLatin1(ArquivoTicketCar));
        QStringList linhas;
        if (!QFileInfo::exists(arquivo)) {
            const QString cabecalho = colunas({QStringLiteral("INDICE"), QStringLiteral("TIPO MERCADORIA"),
                                               QStringLiteral("RAMO"), QStringLiteral("CÓDIGO TICKETCAR"),
                                               QStringLiteral("DESCRIÇÃO")});
            linhas << cabecalho << QString(cabecalho.size(), '-');
        }
        const QStringList& p = produtoTicketCar_;
        linhas << colunas({IntToStrZeros(3, p[0].trimmed().toInt()), p[3], valor, p[1], p[2]});
        anexeLinhas(arquivo, linhas);
        produtoTicketCar_.clear();
        break;
    }
    default: break;
    }
}

int DialogoSiTef::pecaCampo(int modo, const QString& titulo, int minimo, int maximo, QString& resposta) {
    const int r = TfrmTEFDedicada_LeituraCampo::Execute(modo, titulo, minimo, maximo, resposta);
    return r == LeituraCampoTEF::Valor ? 0 : r == LeituraCampoTEF::Voltar ? 1 : -1;
}

// The next item of the open document for the fuel-card product request: its five fields joined
// and ended by ";" with continuation 10000; an empty answer with 0 once the list is used up.
int DialogoSiTef::produtoDocumento(QString& resposta) {
    if (proximoItem_ >= itens_.size()) {
        resposta.clear();
        return 0;
    }
    QStringList campos;
    for (const QString& c : itens_[proximoItem_++].split(QStringLiteral("þ"))) {
        if (!c.isEmpty()) campos << c;
    }
    resposta = campos.join(';') + ';';
    return RetornoSiTef::Continua;
}

int DialogoSiTef::execute() {
    QString resposta;
    int continuacao = 0;
    TEFDedicadaStatusOperador(QStringLiteral("PROCESSANDO, AGUARDE..."));
    for (;;) {
        QByteArray buffer = Codec::paraWin1252(resposta).left(TamanhoBufferSiTef - 1);
        QCoreApplication::processEvents();
        int comando = 0;
        long tipo = 0;
        short minimo = 0, maximo = 0;
        const int r = cliSiTef().ContinuaFuncaoSiTefInterativo(comando, tipo, minimo, maximo, buffer, TamanhoBufferSiTef,
                                                               continuacao);
        const QString texto = Codec::deWin1252(buffer);
        const QString chamada = QStringLiteral("ProximoComando = ") + QString::number(comando) + QStringLiteral("Tipo = ") +
                                QString::number(tipo) + QStringLiteral("  :") +
                                textoRegistrado(ultimoComando_, resposta, texto);
        registre(chamada);
        rastreie({QString(), QStringLiteral(" RESP: ") + respostaRastreada(ultimoComando_, resposta),
                  QStringLiteral(" AUX: ") + chamada, QStringLiteral(" STS: ") + QString::number(r)});
        if (r != RetornoSiTef::Continua) return r;
        ultimoComando_ = comando;
        resposta.clear();
        continuacao = 0;
        switch (comando) {
        case 0: guardeCampo(tipo, texto); break;
        case 1:
            ultimoOperador_ = texto;
            TEFDedicadaStatusOperador(texto);
            break;
        case 2:
            ultimoCliente_ = texto;
            TEFDedicadaStatusCliente(texto);
            break;
        case 3:
            ultimoOperador_ = ultimoCliente_ = texto;
            TEFDedicadaStatus(texto);
            break;
        case 4:
            tituloMenu_ = texto;
            linhaControle(UpperCaseAcentuado(texto));
            break;
        case 11: TEFDedicadaStatusOperador({}); break;
        case 12: TEFDedicadaStatusCliente({}); break;
        case 13: TEFDedicadaStatus({}); break;
        case 14: tituloMenu_.clear(); break;
        case 20:
            resposta = MostreDialogoMensagem(QStringLiteral("SiTef"), texto, mtConfirmation, 0, mrNo, mbYes | mbNo) == mrYes
                           ? QStringLiteral("0")
                           : QStringLiteral("1");
            break;
        case 21: {
            const int opcao = TfrmTEFDedicada_MenuOpcoes::Execute(tituloMenu_, texto);
            if (opcao >= 1) resposta = QString::number(opcao);
            else continuacao = -1;
            break;
        }
        case 22:
            TEFDedicadaStatusOperador(texto);
            if (texto.size() <= 150 || tipo_ == TipoDialogo::Administrativa) MostreInformacao(QStringLiteral("(SiTef) ") + texto);
            else TfrmTEFDedicada_ShowMemo::Execute(texto);
            break;
        case 23: continuacao = statusTEFDedicada().cancelamentoSolicitado() ? -1 : 0; break;
        case 30:
            if (tipo_ == TipoDialogo::Venda && tipo == 1025 && temItensDocumento()) {
                continuacao = produtoDocumento(resposta);
            } else if (tipo_ == TipoDialogo::Venda && tipo == 1115) {
                if (frmMain().DebugPDVAtivo)
                    frmMain().DebugPDVLog(QStringLiteral("ENTREI NO CAMPO TIPO 1115 - Será executada leitura dos produtos vendidos"));
                resposta = servicosTEFDedicada().combustiveisVendidos(decimaisCombustivel_);
                if (frmMain().DebugPDVAtivo)
                    frmMain().DebugPDVLog(QStringLiteral("Saí da função de leitura dos produtos vendidos com AUX = ") + resposta);
                continuacao = 1;
            } else if (tipo_ == TipoDialogo::Administrativa && tipo == 500) {
                // The password is checked here and never passed on.
                continuacao = pecaCampo(LeituraCampoTEF::Senha, texto, 3, 10, resposta);
                resposta.clear();
            } else {
                continuacao = pecaCampo(LeituraCampoTEF::Livre, texto, minimo, maximo, resposta);
            }
            break;
        case 31: {
            const int r31 = TfrmTEFDedicada_LeituraCheque::Execute(texto, resposta);
            continuacao = r31 == LeituraChequeTEF::Valor ? 0 : r31 == LeituraChequeTEF::Voltar ? 1 : -1;
            break;
        }
        case 34: continuacao = pecaCampo(LeituraCampoTEF::Numero, texto, minimo, maximo, resposta); break;
        case 35: continuacao = pecaCampo(LeituraCampoTEF::Digitos, texto, minimo, maximo, resposta); break;
        default: break;
        }
    }
}

QString restricoesFuncao(const QString& restricoes) {
    const QString marcador = caminho(frmMain().PastaShare, QStringLiteral("WC6169004TC.PEMU"));
    return QFileInfo::exists(encontreArquivo(marcador)) ? restricoes + QStringLiteral("{VendaNPTC=1};{VendaValorDiferenteHabilitada=1}")
                                                        : restricoes;
}

}  // namespace

int TfrmTEFDedicada_Main::RealizeVenda(int32_t documento, int32_t formaPagamento, QString& controle, QString& dadosCartao,
                                       Valor valor) {
    if (documento <= 0) {
        documento = servicosTEFDedicada().proximaSequencia();
        if (documento <= 0) {
            MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  QStringLiteral("Função de retorno do número sequencial para transação TEF retornou ERRO! "
                                                 "Verifique a conexão com o banco de dados servidor! Operação cancelada!"),
                                  mtWarning, 0, mrOk, mbOK);
            return ResultadoTEFDedicada::ErroGerador;
        }
    }
    controle.clear();
    dadosCartao.clear();
    RegFormaPagamento forma;
    if (!ReturnFormaPagamento_ByIndex(formaPagamento, forma)) {
        MostreInformacao(QStringLiteral("Erro em disco ao abrir informações da forma de pagamento selecionada!"));
        return ResultadoTEFDedicada::Nada;
    }
    const int tipo = forma.leia<"TIPO">();
    if (!FormaPagamentoCartao(tipo)) {
        MostreInformacao(QStringLiteral("Esta forma de pagamento NÃO permite transações TEF!"));
        return ResultadoTEFDedicada::Nada;
    }
    const QString restricoes =
        restricoesFuncao(tipo == 6 ? QStringLiteral("[31;15;25;32;];") : QStringLiteral("[31;10;];"));
    DialogoSiTef d(TipoDialogo::Venda, BaseControleVenda(documento, formaPagamento));
    controle = d.tef();
    int resultado = ResultadoTEFDedicada::ValorInvalido;
    if (valor > Valor()) {
        d.linhaControle(QStringLiteral("NUMERO_ECF: ") + QString::number(frmMain().NumeroPDV));
        d.linhaControle(QStringLiteral("NUMERO_CF: ") + QString::number(documento));
        d.linhaControle(QStringLiteral("CODIGO_FORMAPG: ") + QString::number(formaPagamento));
        d.linhaControle(QStringLiteral("VALOR_R$: ") + comoTexto(valor));
        TEFDedicadaStatusOperador(QStringLiteral("INICIALIZANDO, AGUARDE..."));
        resultado = d.prepare();
        if (resultado == 0) {
            const int r = d.inicie(0, comoTexto(valor), QString::number(documento), restricoes);
            resultado = r != RetornoSiTef::Continua ? ResultadoTEFDedicada::FuncaoRecusada : d.conclua(d.execute(), {});
        }
    }
    if (d.temComprovante() && resultado > 0) dadosCartao = d.dadosCartao();
    d.finalize();
    if (resultado == ResultadoTEFDedicada::Aprovada) {
        // An approval naming the NSU of a transaction this till confirmed, or holds for another
        // line, is an old answer: it pays nothing, and what the library holds for this dialogue
        // is undone.
        QStringList linhas;
        CarregueArquivoTexto(controle, linhas);
        const QString nsu = CampoControle(linhas, QStringLiteral("133:"));
        if (NSUTomadoTEFDedicada(nsu, QFileInfo(controle).fileName())) {
            const QString texto = QStringLiteral("ATENÇÃO\rA transação TEF aprovada traz o NSU ") + nsu +
                                  QStringLiteral(", de outra transação deste caixa: não é o pagamento desta venda e foi "
                                                 "desfeita.");
            frmMain().SystemLog(QString(texto).replace('\r', ' '));
            MostreMensagem(texto);
            DesfacaTransacao(QFileInfo(controle).fileName());
            controle.clear();
            dadosCartao.clear();
            return ResultadoTEFDedicada::Nada;
        }
    }
    return resultado;
}

int TfrmTEFDedicada_Main::RealizeConsultaCheque(QString& comprovante, QString& controle, Valor valor) {
    comprovante.clear();
    DialogoSiTef d(TipoDialogo::Cheque, BaseControleCheque());
    controle = d.tef();
    d.linhaControle(QStringLiteral("NUMERO_ECF: ") + QString::number(frmMain().NumeroPDV));
    d.linhaControle(QStringLiteral("NUMERO_CF: 0"));
    d.linhaControle(QStringLiteral("CODIGO_FORMAPG: 0"));
    d.linhaControle(QStringLiteral("VALOR_R$: ") + comoTexto(valor));
    TEFDedicadaStatusOperador(QStringLiteral("INICIALIZANDO, AGUARDE..."));
    int resultado = d.prepare();
    if (resultado == 0) {
        const int r = d.inicie(0, comoTexto(valor), QStringLiteral("0"), restricoesFuncao(QStringLiteral("[31;15;25;32;];")));
        resultado = r != RetornoSiTef::Continua ? ResultadoTEFDedicada::FuncaoRecusada
                                                : d.conclua(d.execute(), QStringLiteral("Transação NÃO CONCLUIDA!"));
    }
    comprovante = d.comprovante122();
    d.finalize();
    return resultado;
}

int TfrmTEFDedicada_Main::ExecuteFuncaoAdministrativa() {
    servicosTEFDedicada().habiliteTelas(false);
    DialogoSiTef d(TipoDialogo::Administrativa, BaseControleAdministrativa());
    QFile::remove(d.debug());
    d.linhaControle(QStringLiteral("NUMERO_ECF: ") + QString::number(frmMain().NumeroPDV));
    int resultado = d.prepare();
    const QString produtos = caminho(frmMain().PastaTemp, QString::fromLatin1(ArquivoTicketCar));
    if (resultado == 0) {
        QFile::remove(produtos);
        const QString restricoes = restricoesFuncao({});
        const int r = d.inicie(110, QStringLiteral("0,00"), QStringLiteral("1"), restricoes);
        if (r != RetornoSiTef::Continua) {
            resultado = ResultadoTEFDedicada::FuncaoRecusada;
        } else {
            const int fim = d.execute();
            if (fim == 0) {
                if (!MovaArquivoSincronizado(d.tmp(), d.tef()))
                    frmMain().SystemLog(QStringLiteral("Erro em disco ao gravar o controle da transação TEF ") + d.tef());
                PausaTEF(1000);
                PrintComprovanteSITEF(QFileInfo(d.tef()).fileName(), 0, true);
            } else {
                d.conclua(fim, QStringLiteral("Transação NÃO CONCLUIDA!"));
            }
            resultado = 0;
        }
    }
    d.finalize();
    if (QFileInfo::exists(produtos)) servicosTEFDedicada().mostreArquivo(produtos);
    servicosTEFDedicada().habiliteTelas(true);
    return resultado;
}
