// The exchange with a dial-up manager: requests, waits, replies, the card transaction, the
// confirmation and not-confirmation, and the recovery of what an interrupted exchange left.
#include "payment/tef/tef_discado.h"

#include "common/arquivo_substituto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/copia_arquivo.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/lista_arquivos.h"
#include "common/mensagens.h"
#include "common/parada.h"
#include "common/texto.h"
#include "common/valores.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/confirmadas_tef.h"
#include "payment/tef/painel_tef.h"
#include "payment/tef/tef_dedicada.h"
#include "printers/impfiscal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace {

RespostaIntpos& resposta() {
    static RespostaIntpos r;
    return r;
}

QString pasta(const QString& p) { return comBarra(p); }

QString arquivo(const QString& p, const char* nome) { return caminho(pasta(p), QString::fromLatin1(nome)); }

// Handles the events and lets real time pass: the manager is another program.
void passe(int milissegundos) {
    QCoreApplication::processEvents();
    QThread::msleep(ulong(milissegundos));
}

QByteArray leia(const QString& nome, bool* ok = nullptr) {
    QFile f(nome);
    const bool aberto = f.open(QIODevice::ReadOnly);
    if (ok) *ok = aberto;
    return aberto ? f.read(TamanhoMaximoIntpos + 1) : QByteArray();
}

void mensagem(const QString& primeiro, const QString& segundo = {}) { TEFMostrarMensagem(primeiro, segundo); }

void aviso(const QString& texto) { MostreInformacao(texto); }

const QString NaoIdentificada = QStringLiteral("Transação TEF recebida NÃO identificada!");

void apagueResposta(const QString& resp) {
    QFile::remove(arquivo(resp, ArquivoIntpos));
    QFile::remove(caminho(TEFDisc_PastaCopiaResposta(resp), QString::fromLatin1(ArquivoIntpos)));
}

QString campoResposta(const char* chave) { return resposta().campo(QString::fromLatin1(chave)); }

int linhasComprovante() { return campoResposta("028-000").toInt(); }

void graveComprovante(const QString& nome, QStringList& comprovante) {
    comprovante.clear();
    if (linhasComprovante() <= 0) return;
    comprovante = resposta().linhasComprovante();
    SubstituaArquivo(nome, BytesIntpos(comprovante));
}

void graveRespostaEmArquivo(const QString& nome) {
    QStringList linhas;
    for (int i = 0; i < resposta().chaves().size(); ++i) linhas << resposta().chaves()[i] + QStringLiteral(" = ") + resposta().valores()[i];
    SubstituaArquivo(nome, BytesIntpos(linhas));
}

QStringList linhasConfirmacao(const char* operacao, int id) {
    return {LinhaIntpos(QStringLiteral("000-000"), QString::fromLatin1(operacao)),
            LinhaIntpos(QStringLiteral("001-000"), QString::number(id)),
            LinhaIntpos(QStringLiteral("010-000"), campoResposta("010-000")),
            LinhaIntpos(QStringLiteral("012-000"), campoResposta("012-000")),
            LinhaIntpos(QStringLiteral("027-000"), campoResposta("027-000")),
            LinhaIntpos(QStringLiteral("999-999"), QStringLiteral("0"))};
}

QStringList linhasSimples(const char* operacao, int id) {
    return {LinhaIntpos(QStringLiteral("000-000"), QString::fromLatin1(operacao)),
            LinhaIntpos(QStringLiteral("001-000"), QString::number(id)), LinhaIntpos(QStringLiteral("999-999"), QStringLiteral("0"))};
}

// Sends NCN for the reply in the store and shows its notice; the request's identification.
int naoConfirme(const QString& req);

bool aguardeStatusDe(const QString& resp, int id, int espera) {
    const QString sts = arquivo(resp, ArquivoIntposSts);
    for (int i = 0; i <= espera * 100 && !ParadaSolicitada(); ++i) {
        bool ok = false;
        const QByteArray bytes = leia(sts, &ok);
        // Only a status naming this request's identification is its status: one naming none may
        // be an earlier request's, left behind.
        if (ok) {
            bool numero = false;
            const qlonglong nomeado = RespostaIntpos::Legivel(bytes).campo(QStringLiteral("001-000")).toLongLong(&numero);
            if (numero && nomeado == id) return true;
        }
        passe(10);
    }
    return false;
}

// Undoes the transaction of the reply in the store; true once the manager took the NCN.
bool desfacaResposta(const QString& req, const QString& resp, int espera) {
    return aguardeStatusDe(resp, naoConfirme(req), espera);
}

bool jaConfirmada(const RespostaIntpos& r);

enum class Recusada { NadaAprovado, Desfeita, NaoAceita, JaConfirmada, SemIdentificacao };

const QString SemIdentificacao = QStringLiteral(
    "ATENÇÃO\rA resposta do gerenciador padrão veio incompleta: aprova uma transação sem dizer a sua rede e o "
    "seu NSU, e o caixa não pode desfazê-la.\rVerifique no gerenciador padrão se ficou transação pendente!");

// A reply the reader refused (a control byte in a receipt line, a cut file) may still approve a
// transaction the manager keeps pending: when its readable lines say so, it is undone with them.
// An undo names the reply's identification, network and NSU: without them none is sent
// (SemIdentificacao, the operator told). NaoAceita and SemIdentificacao: the reply must stay for
// the next recovery.
Recusada desfacaRecusada(const QString& req, const QString& resp, int espera) {
    const RespostaIntpos lida = RespostaIntpos::Legivel(leia(arquivo(resp, ArquivoIntpos)));
    const QString operacao = lida.campo(QStringLiteral("000-000")).toUpper();
    if (!StatusIntposAprovado(lida.campo(QStringLiteral("009-000"))) ||
        (operacao != QLatin1String("CRT") && operacao != QLatin1String("CHQ") && operacao != QLatin1String("ADM")))
        return Recusada::NadaAprovado;
    if (jaConfirmada(lida)) return Recusada::JaConfirmada;
    if (lida.campo(QStringLiteral("001-000")).isEmpty() || lida.campo(QStringLiteral("010-000")).isEmpty() ||
        lida.campo(QStringLiteral("012-000")).isEmpty()) {
        TEFDiscadaLog(QStringLiteral("Resposta recusada com transação aprovada sem identificação, rede ou NSU (") +
                      resp + QStringLiteral("): nenhum NCN enviado, resposta mantida"));
        aviso(SemIdentificacao);
        return Recusada::SemIdentificacao;
    }
    TEFDiscadaLog(QStringLiteral("Resposta recusada com transação aprovada: enviado NCN da NSU ") +
                  lida.campo(QStringLiteral("012-000")));
    resposta() = lida;
    return desfacaResposta(req, resp, espera) ? Recusada::Desfeita : Recusada::NaoAceita;
}

bool mantida(Recusada r) { return r == Recusada::NaoAceita || r == Recusada::SemIdentificacao; }

// The same document number, as the recovery reads it (an 8-digit integer) or as text.
bool mesmoDocumento(const QString& a, const QString& b) {
    bool okA = false, okB = false;
    const qlonglong na = a.trimmed().toLongLong(&okA), nb = b.trimmed().toLongLong(&okB);
    return okA && okB ? na == nb : a.trimmed() == b.trimmed();
}

// The reply answers this request: its operation, its amount and, when it names one, its
// document. An approval of another amount (a smaller one), another operation or another coupon
// is no payment of this one.
bool respostaDoPedido(const QString& operacao, const QString& centavos, const QString& documento) {
    const QString valor = campoResposta("003-000");
    const QString doc = campoResposta("002-000");
    return campoResposta("000-000").toUpper() == operacao && !valor.isEmpty() &&
           valor.toLongLong() == centavos.toLongLong() && (doc.isEmpty() || mesmoDocumento(doc, documento));
}

// The transactions this till confirmed, by the identification, NSU and network of their replies:
// a reply that names one of them again (the manager's repetition after the confirmation, or an
// approval carrying an earlier sale's NSU) is an old answer, left alone and never undone.
QString arquivoConfirmadas() { return caminho(frmMain().PastaPrograma, QStringLiteral("TEF_CONFIRMADAS.TXT")); }

QString campoLimpo(const RespostaIntpos& r, const char* chave) { return r.campo(QString::fromLatin1(chave)).trimmed(); }

void registreConfirmada() {
    const RespostaIntpos& r = resposta();
    const QString id = campoLimpo(r, "001-000");
    if (id.isEmpty()) return;
    RegistreConfirmadaTEF(arquivoConfirmadas(), id + '|' + campoLimpo(r, "012-000") + '|' + campoLimpo(r, "010-000"));
}

bool jaConfirmada(const RespostaIntpos& r) {
    const QString id = campoLimpo(r, "001-000"), nsu = campoLimpo(r, "012-000"), rede = campoLimpo(r, "010-000");
    if (id.isEmpty() && nsu.isEmpty()) return false;
    for (const QString& linha : LeiaConfirmadasTEF(arquivoConfirmadas())) {
        // "identification|NSU", and the network after them since it is kept.
        const QStringList c = linha.split('|');
        const QString cNsu = c.value(1), cRede = c.value(2);
        const bool mesmoNsu = !nsu.isEmpty() && cNsu == nsu &&
                              (cRede.isEmpty() || rede.isEmpty() || cRede.compare(rede, Qt::CaseInsensitive) == 0);
        const bool mesmaSemNsu = nsu.isEmpty() && cNsu.isEmpty() && !id.isEmpty() && c.value(0) == id;
        if (!mesmoNsu && !mesmaSemNsu) continue;
        TEFDiscadaLog(QStringLiteral("Resposta de transação já confirmada (identificação ") + id + QStringLiteral(", NSU ") +
                      nsu + QStringLiteral(", rede ") + rede + QStringLiteral("): mantida como está"));
        return true;
    }
    return false;
}

// A CNF of the reply in the store; its identification.
int confirme(const QString& req) {
    TEFDisc_VerifiqueGerenciadores();
    const int id = TEFDisc_ProximoID();
    if (TEFDisc_GraveRequisicao(req, linhasConfirmacao("CNF", id))) registreConfirmada();
    PausaTEF(500);
    return id;
}

}  // namespace

bool TEFDisc_AguardeStatusDe(const QString& resp, int id, int espera) { return aguardeStatusDe(comBarra(resp), id, espera); }

RespostaLidaTEF TEFDisc_LeiaRespostaDe(const QString& respDado, int id, int espera, const QString& aguardando) {
    const QString resp = pasta(respDado);
    for (;;) {
        if (!aguardando.isEmpty()) mensagem(aguardando);
        if (!TEFDisc_AguardeResposta(resp, espera)) return RespostaLidaTEF::SemResposta;
        if (!TEFDisc_LeiaResposta(resp)) return RespostaLidaTEF::Recusada;
        if (id != 0 && campoResposta("001-000").toLongLong() != id) {
            mensagem(NaoIdentificada);
            aviso(NaoIdentificada);
            apagueResposta(resp);
            continue;
        }
        return RespostaLidaTEF::Lida;
    }
}

int TEFDisc_ProcesseResposta(const QString& resp, const QString& req, int id) {
    const int espera = configuracaoTEF().Timeout;
    switch (TEFDisc_LeiaRespostaDe(resp, id, espera, QStringLiteral("Aguardando resposta da transação..."))) {
    case RespostaLidaTEF::SemResposta:
        mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::NaoRealizada));
        aviso(TEFDisc_MensagemErro(ResultadoTEFDiscada::NaoRealizada));
        TEFDisc_LimpeResposta(req, resp);
        return ResultadoTEFDiscada::NaoRealizada;
    case RespostaLidaTEF::Recusada:
        mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::RespostaInvalida));
        aviso(TEFDisc_MensagemErro(ResultadoTEFDiscada::RespostaInvalida));
        if (!mantida(desfacaRecusada(req, resp, espera))) TEFDisc_LimpeResposta(req, resp);
        return ResultadoTEFDiscada::RespostaInvalida;
    case RespostaLidaTEF::Lida: break;
    }
    const QString operador = campoResposta("030-000");
    if (!StatusIntposAprovado(campoResposta("009-000"))) {
        mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::NaoAprovada), operador);
        aviso(TEFDisc_MensagemErro(ResultadoTEFDiscada::NaoAprovada) + '\r' + operador);
        TEFDisc_LimpeResposta(req, resp);
        return ResultadoTEFDiscada::NaoAprovada;
    }
    if (campoResposta("028-000").toInt() != 0) {
        QStringList comprovante;
        const QString imp = arquivo(resp, "PENDENTE.IMP");
        const QString tef = arquivo(resp, "PENDENTE.TEF");
        graveComprovante(imp, comprovante);
        graveRespostaEmArquivo(tef);
        PausaTEF(3000);
        mensagem(operador, QStringLiteral("Imprimindo comprovante..."));
        if (TEFDisc_ImprimaComprovante(imp)) {
            TEFDisc_Confirme(req);
            QFile::remove(imp);
            QFile::remove(tef);
            mensagem(operador);
            PausaTEF(2000);
        } else {
            TEFDisc_NaoConfirme(req);
            mensagem(QStringLiteral("Erro ao imprimir comprovante/informações da transação..."));
            aviso(QStringLiteral("Erro ao imprimir comprovante/informações da transação TEF!"));
        }
    } else {
        aviso(operador);
    }
    TEFDisc_LimpeResposta(req, resp);
    return ResultadoTEFDiscada::Ok;
}

int TEFDisc_RecupereTransacaoAnterior(const QString& req, const QString& resp, int espera) {
    if (QFileInfo::exists(arquivo(resp, ArquivoIntpos))) {
        if (!TEFDisc_LeiaResposta(resp)) {
            // An approval in it is undone; of anything else nothing can be told: it stays.
            switch (desfacaRecusada(req, resp, espera)) {
            case Recusada::NadaAprovado:
            case Recusada::SemIdentificacao: return ResultadoTEFDiscada::RespostaInvalida;
            case Recusada::NaoAceita:
                mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::ConfirmacaoSemResposta));
                aviso(TEFDisc_MensagemErro(ResultadoTEFDiscada::ConfirmacaoSemResposta));
                return ResultadoTEFDiscada::ConfirmacaoSemResposta;
            case Recusada::Desfeita:
            case Recusada::JaConfirmada: break;
            }
            TEFDisc_LimpeResposta(req, resp);
            return ResultadoTEFDiscada::Ok;
        }
        // A reply of a transaction this till confirmed, come again: nothing is left to do with it.
        if (StatusIntposAprovado(campoResposta("009-000")) && jaConfirmada(resposta())) {
            TEFDisc_LimpeResposta(req, resp);
            return ResultadoTEFDiscada::Ok;
        }
        if (StatusIntposAprovado(campoResposta("009-000"))) {
            const QString operacao = campoResposta("000-000").toUpper();
            if (operacao == QLatin1String("ADM")) {
                mensagem(QStringLiteral("Recuperando função administrativa pendente..."));
                TEFDisc_ProcesseResposta(resp, req, 0);
                return ResultadoTEFDiscada::Ok;
            }
            if (operacao == QLatin1String("CRT") || operacao == QLatin1String("CHQ")) {
                mensagem(QStringLiteral("Cancelando transação anterior não concluída..."));
                if (!desfacaResposta(req, resp, espera)) {
                    mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::ConfirmacaoSemResposta));
                    aviso(TEFDisc_MensagemErro(ResultadoTEFDiscada::ConfirmacaoSemResposta));
                    return ResultadoTEFDiscada::ConfirmacaoSemResposta;
                }
            }
        }
    }
    TEFDisc_LimpeResposta(req, resp);
    return ResultadoTEFDiscada::Ok;
}

const RespostaIntpos& TEFDisc_Resposta() { return resposta(); }

QString TEFDisc_Campo(const QString& chave) { return resposta().campo(chave); }

QString TEFDisc_MensagemErro(int codigo) {
    switch (codigo) {
    case 1: return QStringLiteral("Gerenciador padrão não está ativo!");
    case 2: return QStringLiteral("Transação não realizada!");
    case 3: return QStringLiteral("Erro ao ler arquivo de retorno da transação ou transação inválida!");
    case 4: return QStringLiteral("Transação cancelada/não aprovada!");
    case 5: return QStringLiteral("Gerenciador padrão não retornou OK para o recebimento da confirmação de impressão do comprovante TEF!");
    case 6: return QStringLiteral("Diretório de comunicação com o gerenciador padrão não encontrado!");
    default: return {};
    }
}

int TEFDisc_ProximoID() {
    const QString nome = caminho(frmMain().PastaPrograma, QStringLiteral("TEF_ID.NUM"));
    const QByteArray bytes = leia(encontreArquivo(nome));
    qint64 atual = QString::fromLatin1(bytes).section('\n', 0, 0).trimmed().toLongLong();
    if (atual < 1) atual = 0;
    if (atual > 99999990) atual = 1;
    ++atual;
    SubstituaArquivo(nome, IntToStrZeros(8, atual).toLatin1() + "\r\n");
    return int(atual);
}

bool TEFDisc_GraveRequisicao(const QString& req, const QStringList& linhas) {
    const QString tmp = arquivo(req, ArquivoIntposTmp);
    const QString final = arquivo(req, ArquivoIntpos);
    // The manager takes a request by deleting it: one still there (a confirmation just sent) is
    // given a few seconds before a new request replaces it, so it is never lost.
    for (int i = 0; i < 500 && QFile::exists(final) && !ParadaSolicitada(); ++i) passe(10);
    QFile::remove(final);
    QFile::remove(tmp);
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(BytesIntpos(linhas)) < 0 || !f.flush()) {
        f.close();
        MostreErro(QStringLiteral("ATENÇÃO\r\rErro em disco ao criar arquivo temporário INTPOS.TMP na pasta \"") + pasta(req) +
                   QStringLiteral("\". Verifique se a pasta existe e tente novamente!"));
        return false;
    }
    f.close();
    return RenomeieArquivo(tmp, final);
}

bool TEFDisc_AguardeStatus(const QString& resp, int espera) {
    const QString sts = arquivo(resp, ArquivoIntposSts);
    for (int i = 0; i < espera * 100 && !ParadaSolicitada(); ++i) {
        bool ok = false;
        leia(sts, &ok);
        if (ok) return true;
        passe(10);
    }
    bool ok = false;
    leia(sts, &ok);
    return ok;
}

bool TEFDisc_AguardeResposta(const QString& resp, int espera) {
    const QString nome = arquivo(resp, ArquivoIntpos);
    // Taken once whole: the manager's end mark, and the same bytes read again a moment later. A
    // manager still writing is waited for, pauses and all; a file that stays unchanged without
    // its end mark for the status wait's seconds was cut for good, for the reader to refuse.
    constexpr int ParadaMs = 60;
    const qint64 limiteCortada = qint64(std::max(1, espera)) * 1000;
    QByteArray anterior;
    QElapsedTimer parado;
    while (!ParadaSolicitada()) {
        bool ok = false;
        const QByteArray bytes = leia(nome, &ok);
        if (!ok) {
            parado.invalidate();
        } else if (bytes.size() > TamanhoMaximoIntpos) {
            return true;
        } else if (!parado.isValid() || bytes != anterior) {
            anterior = bytes;
            parado.start();
        } else if (MarcaFinalIntpos(bytes) ? parado.elapsed() >= ParadaMs : parado.elapsed() >= limiteCortada) {
            return true;
        }
        passe(ok ? 20 : 100);
    }
    return false;
}

QString TEFDisc_PastaCopiaResposta(const QString& resp) {
    QDir d(pasta(resp));
    d.cdUp();
    return comBarra(caminho(d.path(), QStringLiteral("RESPPEMU")));
}

bool TEFDisc_LeiaResposta(const QString& resp) {
    const QString nome = arquivo(resp, ArquivoIntpos);
    bool ok = false;
    const QByteArray bytes = leia(nome, &ok);
    if (!ok) return false;
    // A refused reply is copied too: it may approve a transaction still to be undone.
    const QString copia = TEFDisc_PastaCopiaResposta(resp);
    QDir().mkpath(copia);
    SubstituaArquivo(caminho(copia, QString::fromLatin1(ArquivoIntpos)), bytes);
    RespostaIntpos lida;
    QString motivo;
    if (!RespostaIntpos::Analise(bytes, lida, motivo)) {
        TEFDiscadaLog(QStringLiteral("Arquivo de resposta recusado (") + nome + QStringLiteral("): ") + motivo);
        return false;
    }
    resposta() = lida;
    return true;
}

bool TEFDisc_CarregueResposta(const QString& nome) {
    bool ok = false;
    const QByteArray bytes = leia(nome, &ok);
    RespostaIntpos lida;
    QString motivo;
    if (!ok || !RespostaIntpos::Analise(bytes, lida, motivo)) return false;
    resposta() = lida;
    return true;
}

void TEFDisc_LimpeResposta(const QString&, const QString& resp) {
    QFile::remove(arquivo(resp, ArquivoIntposSts));
    apagueResposta(resp);
}

QString TEFDisc_ArquivoComprovante(const QString& p, const QString& documento, const QString& sufixo, const QString& extensao) {
    return caminho(pasta(p), IntToStrZeros(8, TextoToInteiro(documento)) + '_' + sufixo + extensao);
}

void TEFDisc_Confirme(const QString& req) { confirme(req); }

void TEFDisc_NaoConfirme(const QString& req) { naoConfirme(req); }

namespace {

int naoConfirme(const QString& req) {
    TEFDisc_VerifiqueGerenciadores();
    const int id = TEFDisc_ProximoID();
    TEFDisc_GraveRequisicao(req, linhasConfirmacao("NCN", id));
    PausaTEF(500);
    const Valor valor = Valor::deBruto(int64_t(campoResposta("003-000").toLongLong()) * 100);
    QString aviso = QStringLiteral("ÚLTIMA TRANSAÇÃO TEF CANCELADA AUTOMATICAMENTE\rDEVIDO A PROBLEMAS DE COMUNICAÇÃO!\rREDE: ") +
                    campoResposta("010-000") + '\r';
    if (valor > Valor())
        aviso += QStringLiteral("NSU: ") + campoResposta("012-000") + QStringLiteral("\rVALOR R$: ") + ValorToTexto(valor);
    TfrmMyTimerDialog::MostreDialogoBotaoUnico(QStringLiteral("ATENÇÃO"), aviso, QStringLiteral("Ok"), 5, 0, 0, true);
    TEFDiscadaLog(aviso);
    if (frmMain().PortaECF > 0) {
        // Only a report left open is closed: a coupon, or nothing open, stays as it is.
        const uint16_t porta = uint16_t(frmMain().PortaECF);
        bool documento = false, cupom = false;
        if (ImpFiscal_DocumentoAberto(porta, documento) == 0 && documento &&
            ImpFiscal_CupomFiscalAberto(porta, cupom) == 0 && !cupom) {
            QString retorno;
            ImpFiscal_FechaRelatorioGerencial(porta, retorno);
        }
        PausaTEF(2000);
    }
    return id;
}

// The reply a card sale or cheque transaction waits for, read whole and checked against the
// request: Ok for an approval of this request, else the result (its message shown). An approval
// this request did not ask for is undone; one that names a transaction this till confirmed is
// left alone. ResultadoRespostaMantida: a refused reply that must stay for the next recovery.
constexpr int ResultadoRespostaMantida = -1;

int transacaoAprovada(const QString& req, const QString& resp, int id, const QString& operacao, const QString& centavos,
                      const QString& documento, int espera) {
    switch (TEFDisc_LeiaRespostaDe(resp, id, espera, QStringLiteral("Aguardando resposta da transação..."))) {
    case RespostaLidaTEF::SemResposta: return ResultadoTEFDiscada::NaoRealizada;
    case RespostaLidaTEF::Recusada:
        mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::RespostaInvalida));
        aviso(TEFDisc_MensagemErro(ResultadoTEFDiscada::RespostaInvalida));
        return mantida(desfacaRecusada(req, resp, espera)) ? ResultadoRespostaMantida : ResultadoTEFDiscada::RespostaInvalida;
    case RespostaLidaTEF::Lida: break;
    }
    const QString operador = campoResposta("030-000");
    if (!StatusIntposAprovado(campoResposta("009-000"))) {
        mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::NaoAprovada), QStringLiteral("OPERADOR: ") + operador);
        aviso(TEFDisc_MensagemErro(ResultadoTEFDiscada::NaoAprovada) + QStringLiteral("\rOPERADOR: ") + operador);
        return ResultadoTEFDiscada::NaoAprovada;
    }
    // An undo would name a transaction already paid for: nothing is sent for it.
    if (jaConfirmada(resposta())) {
        const QString texto = QStringLiteral("ATENÇÃO\rA resposta do gerenciador padrão traz o NSU ") + campoResposta("012-000") +
                              QStringLiteral(", de uma transação já confirmada neste caixa: não é o pagamento desta venda.\r"
                                             "Verifique no gerenciador padrão se ficou transação pendente!");
        TEFDiscadaLog(QString(texto).replace('\r', ' '));
        mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::RespostaInvalida));
        aviso(texto);
        return ResultadoTEFDiscada::RespostaInvalida;
    }
    if (!respostaDoPedido(operacao, centavos, documento)) {
        TEFDiscadaLog(QStringLiteral("Resposta aprovada de outra operação, valor ou documento (") + campoResposta("000-000") +
                      QStringLiteral(", ") + campoResposta("003-000") + QStringLiteral(", ") + campoResposta("002-000") +
                      QStringLiteral(") para ") + operacao + QStringLiteral(", ") + centavos + QStringLiteral(", ") + documento +
                      QStringLiteral(": enviado NCN"));
        mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::RespostaInvalida));
        aviso(TEFDisc_MensagemErro(ResultadoTEFDiscada::RespostaInvalida));
        return desfacaResposta(req, resp, espera) ? ResultadoTEFDiscada::RespostaInvalida : ResultadoRespostaMantida;
    }
    return ResultadoTEFDiscada::Ok;
}

}  // namespace

int TEFDisc_Transacao(const TEFDisc_Requisicao& requisicao, const QString& pastaComprovante, const QString& reqDado,
                      QStringList& comprovante, bool confirmarAposComprovante, const QString& sufixo, int espera,
                      const QString& respDado) {
    comprovante.clear();
    const QString req = pasta(reqDado), resp = pasta(respDado);
    if (!PastaExiste(req) || !PastaExiste(resp)) return ResultadoTEFDiscada::PastaInexistente;
    const int id = TEFDisc_ProximoID();
    const QString operacao = requisicao.operacao.left(3).toUpper();
    if (const int r = TEFDisc_RecupereTransacaoAnterior(req, resp, espera)) return r;
    TEFDisc_LimpeResposta(req, resp);

    int resultado = ResultadoTEFDiscada::Ok;
    if (operacao == QLatin1String("ADM")) {
        TEFDisc_VerifiqueGerenciadores();
        mensagem(QStringLiteral("Chamando gerenciador padrão para funções administrativas, aguarde..."));
        TEFDisc_GraveRequisicao(req, linhasSimples("ADM", id));
        if (aguardeStatusDe(resp, id, espera)) {
            TEFDisc_ProcesseResposta(resp, req, id);
        } else {
            mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::GerenciadorInativo));
            aviso(QStringLiteral("ATENÇÃO\rO gerenciador padrão não está ativo."));
            resultado = ResultadoTEFDiscada::GerenciadorInativo;
        }
    } else if (operacao == QLatin1String("CRT") || operacao == QLatin1String("CHQ")) {
        TEFDisc_VerifiqueGerenciadores();
        mensagem(QStringLiteral("Enviando dados da transação, aguarde..."));
        const QString centavos = RemovaCaracteres(QStringLiteral(",."), FormateTextoValor(requisicao.valor));
        const QString documento = requisicao.documento.left(12);
        TEFDisc_GraveRequisicao(req, {LinhaIntpos(QStringLiteral("000-000"), operacao),
                                      LinhaIntpos(QStringLiteral("001-000"), QString::number(id)),
                                      LinhaIntpos(QStringLiteral("002-000"), documento),
                                      LinhaIntpos(QStringLiteral("003-000"), centavos),
                                      LinhaIntpos(QStringLiteral("999-999"), QStringLiteral("0"))});
        mensagem(QStringLiteral("Aguardando resposta da transação..."));
        if (!aguardeStatusDe(resp, id, espera)) {
            mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::GerenciadorInativo));
            aviso(QStringLiteral("ATENÇÃO\rO gerenciador padrão não está ativo."));
            resultado = ResultadoTEFDiscada::GerenciadorInativo;
        } else {
            resultado = transacaoAprovada(req, resp, id, operacao, centavos, documento, espera);
            if (resultado == ResultadoTEFDiscada::Ok) {
                const QString operador = campoResposta("030-000");
                mensagem(operador);
                PausaTEF(1000);
                QDir().mkpath(pastaComprovante);
                graveComprovante(TEFDisc_ArquivoComprovante(pastaComprovante, requisicao.documento, sufixo, QStringLiteral(".IMP")),
                                 comprovante);
                graveRespostaEmArquivo(TEFDisc_ArquivoComprovante(pastaComprovante, requisicao.documento, sufixo, QStringLiteral(".TEF")));
                bool confirmada = true;
                if (linhasComprovante() > 0 && confirmarAposComprovante)
                    confirmada = aguardeStatusDe(resp, confirme(req), espera);
                if (confirmada) {
                    if (linhasComprovante() <= 0 && !operador.isEmpty()) aviso(operador);
                    const QString cliente = campoResposta("031-000");
                    if (!cliente.isEmpty()) {
                        mensagem(operador, QStringLiteral("CLIENTE: ") + cliente);
                        PausaTEF(1500);
                    }
                    // The reply stays, with its copy, for the confirmation after the receipt is printed.
                    return ResultadoTEFDiscada::Ok;
                }
                resultado = ResultadoTEFDiscada::ConfirmacaoSemResposta;
            } else if (resultado == ResultadoRespostaMantida) {
                // Never cleared while it may hold an approval the manager still keeps.
                return ResultadoTEFDiscada::RespostaInvalida;
            }
        }
    }
    TEFDisc_LimpeResposta(req, resp);
    return resultado;
}

void TEFDisc_RecuperePendente(const QString& pastaComprovante, const QString& respDado, const QString& reqDado) {
    const QString req = pasta(reqDado), resp = pasta(respDado);
    const QString original = arquivo(resp, ArquivoIntpos);
    if (!QFileInfo::exists(original)) {
        const QString copia = caminho(TEFDisc_PastaCopiaResposta(resp), QString::fromLatin1(ArquivoIntpos));
        if (!QFileInfo::exists(copia)) return;
        QDir().mkpath(resp);
        if (!CopieArquivo(copia, original)) return;
    }
    const bool lida = TEFDisc_LeiaResposta(resp);
    if (!lida) {
        const RespostaIntpos legivel = RespostaIntpos::Legivel(leia(original));
        if (!StatusIntposAprovado(legivel.campo(QStringLiteral("009-000")))) {
            // Nothing can be told of a reply that cannot be read: it stays for the operator to see.
            mensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::RespostaInvalida));
            aviso(TEFDisc_MensagemErro(ResultadoTEFDiscada::RespostaInvalida));
            return;
        }
        resposta() = legivel;
    }
    // The repeated reply of a transaction this till confirmed is neither undone nor its sale's.
    if (StatusIntposAprovado(campoResposta("009-000")) && jaConfirmada(resposta())) {
        TEFDisc_LimpeResposta(req, resp);
        return;
    }
    const QString operacao = campoResposta("000-000").toUpper();
    if (operacao == QLatin1String("ADM") || operacao == QLatin1String("CRT") || operacao == QLatin1String("CHQ")) {
        if (StatusIntposAprovado(campoResposta("009-000"))) {
            const QString p = pasta(pastaComprovante);
            QFile::remove(caminho(p, QStringLiteral("CUPOM.NFO")));
            const QString documento = IntToStrZeros(8, TextoToInteiro(campoResposta("002-000")));
            ApagueArquivosMascara(p + documento + QStringLiteral("*.TEF"));
            ApagueArquivosMascara(p + documento + QStringLiteral("*.IMP"));
            if (lida) TEFDisc_NaoConfirme(req);
            // A refused reply has no copy to fall back on: it goes only once the NCN was taken.
            else if (mantida(desfacaRecusada(req, resp, configuracaoTEF().Timeout))) return;
        }
    }
    TEFDisc_LimpeResposta(req, resp);
}

void TEFDisc_RecupereTodosPendentes() {
    const ConfiguracaoTEF& c = configuracaoTEF();
    if (!c.TEFDiscadaAtiva) return;
    for (int comunicacao : {3, 2, 4}) {
        const GerenciadorTEF g = GerenciadorFixo(comunicacao);
        TEFDisc_RecuperePendente(PastaTEF(), g.resp, g.req);
    }
    for (const GerenciadorTEF* g : {&c.Redecard, &c.TecBan, &c.VisaNet}) TEFDisc_RecuperePendente(PastaTEF(), g->resp, g->req);
    frmMain().MostrarStatus({});
}
