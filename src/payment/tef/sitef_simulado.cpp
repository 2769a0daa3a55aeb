#include "payment/tef/sitef_simulado.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/falhas_simuladas.h"
#include "common/relogio.h"
#include "common/valores.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QThread>

#include <functional>

struct CliSiTefSimulada::Passo {
    enum Tipo { Mostra, Pergunta, Espera, Acao } tipo = Mostra;
    int comando = 0;
    long tipoCampo = 0;
    short minimo = 0, maximo = 0;
    QString texto;
    QString id;             // the answer is kept under this name
    bool sigiloso = false;  // typed card data: masked in the journal, only the last digits kept
    std::function<void()> acao;
};

namespace {

using Passo = CliSiTefSimulada::Passo;

// The card the pinpad "reads" when nothing is typed; only its last digits ever leave it.
constexpr const char* FinalCartaoPinpad = "0010";

QString arquivo(const char* nome) { return caminho(PastaSiTefSimulado(), QString::fromLatin1(nome)); }

std::unique_ptr<Passo> mostra(int comando, const QString& texto) {
    auto p = std::make_unique<Passo>();
    p->tipo = Passo::Mostra;
    p->comando = comando;
    p->texto = texto;
    return p;
}

std::unique_ptr<Passo> campo(long tipo, const QString& valor) {
    auto p = mostra(0, valor);
    p->tipoCampo = tipo;
    return p;
}

std::unique_ptr<Passo> pergunta(int comando, long tipo, int minimo, int maximo, const QString& texto,
                                const QString& id, bool sigiloso = false) {
    auto p = mostra(comando, texto);
    p->tipo = Passo::Pergunta;
    p->tipoCampo = tipo;
    p->minimo = short(minimo);
    p->maximo = short(maximo);
    p->id = id;
    p->sigiloso = sigiloso;
    return p;
}

std::unique_ptr<Passo> espera() {
    auto p = mostra(23, {});
    p->tipo = Passo::Espera;
    return p;
}

std::unique_ptr<Passo> acao(std::function<void()> f) {
    auto p = std::make_unique<Passo>();
    p->tipo = Passo::Acao;
    p->acao = std::move(f);
    return p;
}

bool sim(const QString& v, bool padrao) { return v.isEmpty() ? padrao : v.startsWith('S'); }

int inteiro(const QString& v, int padrao) {
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : padrao;
}

RoteiroSiTefSimulado leiaRoteiro() {
    RoteiroSiTefSimulado r;
    QStringList ini;
    if (!CarregueINI(arquivo("ROTEIRO.INI"), ini)) return r;
    const auto v = [&](const char* chave) { return LeiaINI(QStringLiteral("Venda"), QString::fromLatin1(chave), ini); };
    if (!v("MODALIDADE").isEmpty()) r.modalidade = v("MODALIDADE");
    if (!v("RESULTADO").isEmpty()) r.resultado = v("RESULTADO");
    r.digitado = sim(v("DIGITADO"), r.digitado);
    r.senha = sim(v("SENHA"), r.senha);
    r.comprovante = sim(v("COMPROVANTE"), r.comprovante);
    r.nsu = sim(v("NSU"), r.nsu);
    r.combustivel = sim(v("COMBUSTIVEL"), r.combustivel);
    r.esperas = inteiro(v("ESPERAS"), r.esperas);
    r.codigoNegacao = inteiro(v("CODIGO_NEGACAO"), r.codigoNegacao);
    r.proximoNSU = inteiro(v("PROXIMO_NSU"), r.proximoNSU);
    return r;
}

FalhasSiTefSimulado leiaFalhas() {
    FalhasSiTefSimulado f;
    const FalhasSimuladas falhas(arquivo("FALHAS.INI"));
    if (!falhas.lido()) return f;
    const auto v = [&](const char* chave, int padrao) { return inteiro(falhas.valor(QString::fromLatin1(chave)), padrao); };
    f.configura = v("CONFIGURA", f.configura);
    f.pinpad = v("PINPAD", f.pinpad);
    f.inicia = v("INICIA", f.inicia);
    f.falhaNaChamada = v("CHAMADA", f.falhaNaChamada);
    f.retornoFalha = v("RETORNO", f.retornoFalha);
    f.atrasoMs = v("ATRASO", f.atrasoMs);
    return f;
}

bool graveINI(const char* nome, const QString& secao, const QList<QPair<QString, QString>>& chaves) {
    QDir().mkpath(PastaSiTefSimulado());
    QStringList ini;
    NovoINI(arquivo(nome), ini);
    for (const auto& [chave, valor] : chaves) GraveINI(secao, chave, valor, ini);
    return SalveINI(ini);
}

QString sn(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }

// The transactions file: one line per transaction, fields separated by "|".
QStringList linhaTransacao(const TransacaoSiTefSimulada& t) {
    return {t.nsu, t.funcao, t.documento, t.data, t.hora, t.valor, t.modalidade, t.estado, t.terminal};
}

bool graveTransacoes(const QList<TransacaoSiTefSimulada>& lista) {
    QDir().mkpath(PastaSiTefSimulado());
    QString texto;
    for (const TransacaoSiTefSimulada& t : lista) texto += linhaTransacao(t).join('|') + QStringLiteral("\r\n");
    return SubstituaArquivo(arquivo("TRANSACOES.TXT"), Codec::paraWin1252(texto));
}

// The acquirer serves every till of the station: a change of its transactions is read, made and
// written under its lock, so that two tills never lose each other's.
class TravaTransacoes {
public:
    TravaTransacoes() : trava_(arquivo("TRANSACOES.LCK")) {
        QDir().mkpath(PastaSiTefSimulado());
        trava_.lock();
    }

private:
    QLockFile trava_;
};

QString ultimosDigitos(const QString& texto) { return texto.right(4); }

QString mascara(const QString& texto) { return QString(texto.size(), '*'); }

QString recibo(const QStringList& linhas) { return linhas.join('\n'); }

}  // namespace

QString PastaSiTefSimulado() { return comBarra(caminho(frmMain().PastaDados, "SITEF_SIMULADO")); }

bool GraveRoteiroSiTefSimulado(const RoteiroSiTefSimulado& r) {
    return graveINI("ROTEIRO.INI", QStringLiteral("Venda"),
                    {{"MODALIDADE", r.modalidade}, {"RESULTADO", r.resultado}, {"DIGITADO", sn(r.digitado)},
                     {"SENHA", sn(r.senha)}, {"COMPROVANTE", sn(r.comprovante)}, {"NSU", sn(r.nsu)},
                     {"COMBUSTIVEL", sn(r.combustivel)}, {"ESPERAS", QString::number(r.esperas)},
                     {"CODIGO_NEGACAO", QString::number(r.codigoNegacao)}, {"PROXIMO_NSU", QString::number(r.proximoNSU)}});
}

bool GraveFalhasSiTefSimulado(const FalhasSiTefSimulado& f) {
    return graveINI("FALHAS.INI", QStringLiteral("Falhas"),
                    {{"CONFIGURA", QString::number(f.configura)}, {"PINPAD", QString::number(f.pinpad)},
                     {"INICIA", QString::number(f.inicia)}, {"CHAMADA", QString::number(f.falhaNaChamada)},
                     {"RETORNO", QString::number(f.retornoFalha)}, {"ATRASO", QString::number(f.atrasoMs)}});
}

QList<TransacaoSiTefSimulada> TransacoesSiTefSimulado() {
    QList<TransacaoSiTefSimulada> lista;
    QStringList linhas;
    if (!CarregueArquivoTexto(arquivo("TRANSACOES.TXT"), linhas)) return lista;
    for (const QString& l : linhas) {
        const QStringList c = l.split('|');
        if (c.size() != 9) continue;
        lista << TransacaoSiTefSimulada{c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]};
    }
    return lista;
}

CliSiTefSimulada::CliSiTefSimulada() = default;
CliSiTefSimulada::~CliSiTefSimulada() = default;

void CliSiTefSimulada::jornal(const QString& linha) const {
    anexeLinha(arquivo("JORNAL.TXT"), relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + linha);
}

int CliSiTefSimulada::ConfiguraIntSiTefInterativo(const QString& endereco, const QString& loja,
                                                  const QString& terminal, int reservado) {
    return ConfiguraIntSiTefInterativoEx(endereco, loja, terminal, reservado, {});
}

int CliSiTefSimulada::ConfiguraIntSiTefInterativoEx(const QString& endereco, const QString& loja,
                                                    const QString& terminal, int, const QString& adicionais) {
    falhas_ = leiaFalhas();
    jornal(QStringLiteral("CONFIGURA ") + endereco + ' ' + loja + ' ' + terminal + ' ' + adicionais +
           QStringLiteral(" -> ") + QString::number(falhas_.configura));
    if (falhas_.configura != 0) return falhas_.configura;
    if (endereco.isEmpty()) return 1;
    if (loja.isEmpty() || loja.size() > 8) return 2;
    if (terminal.size() != 8) return 3;
    loja_ = loja;
    terminal_ = terminal;
    configurada_ = true;
    return 0;
}

int CliSiTefSimulada::VerificaPresencaPinPad() {
    falhas_ = leiaFalhas();
    jornal(QStringLiteral("PINPAD -> ") + QString::number(falhas_.pinpad));
    return falhas_.pinpad;
}

int CliSiTefSimulada::EscreveMensagemPermanentePinPad(const QString& mensagem) {
    jornal(QStringLiteral("PINPAD MENSAGEM [") + mensagem + ']');
    return 0;
}

int CliSiTefSimulada::IniciaFuncaoSiTefInterativo(int funcao, const QString& valor, const QString& documento,
                                                  const QString& data, const QString& hora, const QString&,
                                                  const QString& restricoes, const QString&) {
    falhas_ = leiaFalhas();
    roteiro_ = leiaRoteiro();
    jornal(QStringLiteral("INICIA funcao=%1 valor=%2 documento=%3 data=%4 hora=%5 restricoes=%6")
               .arg(funcao).arg(valor, documento, data, hora, restricoes));
    if (!configurada_) return -1;
    if (falhas_.inicia != RetornoSiTef::Continua) {
        jornal(QStringLiteral("INICIA recusada -> ") + QString::number(falhas_.inicia));
        return falhas_.inicia;
    }
    // What another document left pending was never finished by the till: it is undone.
    const TravaTransacoes trava;
    QList<TransacaoSiTefSimulada> lista = TransacoesSiTefSimulado();
    bool mudou = false;
    for (TransacaoSiTefSimulada& t : lista) {
        if (t.estado != QLatin1String("PENDENTE") || t.documento == documento || t.terminal != terminal_) continue;
        t.estado = QStringLiteral("DESFEITA");
        jornal(QStringLiteral("DESFEITA AUTOMATICAMENTE nsu=") + t.nsu);
        mudou = true;
    }
    if (mudou) graveTransacoes(lista);

    ativa_ = true;
    funcao_ = funcao;
    valor_ = valor;
    documento_ = documento;
    data_ = data;
    hora_ = hora;
    restricoes_ = restricoes;
    passos_.clear();
    respostas_.clear();
    atual_ = -1;
    chamadas_ = 0;
    fim_ = 0;
    if (funcao == 110) monteAdministrativa();
    else if (documento == QLatin1String("0") && restricoes.contains(QLatin1String("15;25;32"))) monteCheque();
    else monteVenda();
    return RetornoSiTef::Continua;
}

void CliSiTefSimulada::monteVenda() {
    passos_.push_back(mostra(3, QStringLiteral("AGUARDE, ACESSANDO SITEF...")));
    if (roteiro_.modalidade != QLatin1String("MENU")) {
        respostas_[QStringLiteral("modalidade")] = roteiro_.modalidade;
    } else {
        passos_.push_back(mostra(4, QStringLiteral("Selecione a forma de pagamento")));
        passos_.push_back(pergunta(21, 0, 1, 1, QStringLiteral("1:Crédito;2:Débito;"), QStringLiteral("opcao")));
        passos_.push_back(mostra(14, {}));
    }
    if (roteiro_.combustivel) {
        passos_.push_back(campo(1126, QStringLiteral("2")));
        passos_.push_back(pergunta(30, 1025, 0, 200, QStringLiteral("Produtos do documento"), QStringLiteral("produtos")));
        passos_.push_back(pergunta(30, 1115, 0, 200, QStringLiteral("Combustiveis vendidos"), QStringLiteral("combustiveis")));
    }
    if (roteiro_.digitado) {
        passos_.push_back(pergunta(30, 512, 13, 19, QStringLiteral("Digite o numero do cartao"), QStringLiteral("cartao"), true));
        passos_.push_back(pergunta(30, 513, 4, 4, QStringLiteral("Data de vencimento (MMAA)"), QStringLiteral("validade"), true));
        passos_.push_back(pergunta(30, 514, 3, 4, QStringLiteral("Codigo de seguranca"), QStringLiteral("cvv"), true));
    } else {
        passos_.push_back(mostra(2, QStringLiteral("INSIRA OU PASSE O CARTAO")));
        for (int i = 0; i < roteiro_.esperas; ++i) passos_.push_back(espera());
    }
    passos_.push_back(acao([this] {
        if (roteiro_.senha && respostas_[QStringLiteral("modalidade")] == QLatin1String("DEBITO") && !roteiro_.digitado) {
            passos_.push_back(mostra(3, QStringLiteral("DIGITE A SENHA NO PINPAD")));
            passos_.push_back(espera());
        }
        passos_.push_back(mostra(1, QStringLiteral("AGUARDE, TRANSACAO EM ANDAMENTO...")));
        passos_.push_back(acao([this] { autorize(); }));
    }));
}

void CliSiTefSimulada::monteCheque() {
    respostas_[QStringLiteral("modalidade")] = QStringLiteral("CHEQUE");
    passos_.push_back(mostra(3, QStringLiteral("CONSULTA DE CHEQUE")));
    passos_.push_back(pergunta(31, 0, 0, 0, QStringLiteral("Dados do cheque"), QStringLiteral("cheque")));
    passos_.push_back(mostra(1, QStringLiteral("AGUARDE, CONSULTANDO...")));
    passos_.push_back(acao([this] { autorize(); }));
}

void CliSiTefSimulada::monteAdministrativa() {
    passos_.push_back(mostra(4, QStringLiteral("Funcoes administrativas")));
    passos_.push_back(pergunta(21, 0, 1, 1,
                               QStringLiteral("1:Teste de comunicacao;2:Reimpressao do ultimo comprovante;"
                                              "3:Cancelamento de transacao;4:Tabela de produtos TicketCar;"),
                               QStringLiteral("opcao")));
    passos_.push_back(mostra(14, {}));
    passos_.push_back(acao([this] { executeOpcaoAdministrativa(); }));
}

void CliSiTefSimulada::executeOpcaoAdministrativa() {
    const QString opcao = respostas_[QStringLiteral("opcao")];
    const QString quando = relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const auto comprovantes = [&](const QStringList& corpo) {
        passos_.push_back(campo(121, recibo(QStringList{QStringLiteral("VIA CLIENTE")} + corpo)));
        passos_.push_back(campo(122, recibo(QStringList{QStringLiteral("VIA ESTABELECIMENTO")} + corpo)));
    };
    if (opcao == QLatin1String("1")) {
        passos_.push_back(mostra(3, QStringLiteral("TESTE DE COMUNICACAO")));
        comprovantes({QStringLiteral("TESTE DE COMUNICACAO OK"), QStringLiteral("LOJA ") + loja_ + QStringLiteral(" TERMINAL ") + terminal_, quando});
    } else if (opcao == QLatin1String("2")) {
        const QList<TransacaoSiTefSimulada> lista = TransacoesSiTefSimulado();
        if (lista.isEmpty()) {
            passos_.push_back(pergunta(22, 0, 0, 0, QStringLiteral("NAO HA TRANSACAO PARA REIMPRIMIR"), {}));
            fim_ = 12;
            return;
        }
        const TransacaoSiTefSimulada& t = lista.last();
        comprovantes({QStringLiteral("REIMPRESSAO"), QStringLiteral("NSU: ") + t.nsu, QStringLiteral("VALOR: R$ ") + t.valor, t.estado});
    } else if (opcao == QLatin1String("3")) {
        passos_.push_back(pergunta(30, 500, 3, 10, QStringLiteral("Senha de acesso"), {}));
        passos_.push_back(pergunta(34, 0, 1, 6, QStringLiteral("NSU da transacao a cancelar"), QStringLiteral("nsucancelar")));
        passos_.push_back(acao([this, comprovantes] {
            const TravaTransacoes trava;
            QList<TransacaoSiTefSimulada> lista = TransacoesSiTefSimulado();
            const int nsu = respostas_[QStringLiteral("nsucancelar")].toInt();
            for (TransacaoSiTefSimulada& t : lista) {
                if (t.nsu.toInt() != nsu || t.estado != QLatin1String("CONFIRMADA")) continue;
                t.estado = QStringLiteral("CANCELADA");
                graveTransacoes(lista);
                jornal(QStringLiteral("CANCELADA nsu=") + t.nsu);
                comprovantes({QStringLiteral("CANCELAMENTO DE TRANSACAO"), QStringLiteral("NSU: ") + t.nsu,
                              QStringLiteral("VALOR: R$ ") + t.valor});
                return;
            }
            passos_.push_back(pergunta(22, 0, 0, 0, QStringLiteral("TRANSACAO NAO ENCONTRADA"), {}));
            fim_ = 12;
        }));
    } else {
        const QStringList produtos[] = {{"1", "000101", "GASOLINA COMUM", "COMBUSTIVEL", "01"},
                                        {"2", "000102", "OLEO DIESEL S10", "COMBUSTIVEL", "01"}};
        for (const QStringList& p : produtos) {
            const long tipos[] = {1011, 1116, 1025, 1119, 1120};
            for (int i = 0; i < 5; ++i) passos_.push_back(campo(tipos[i], p[i]));
        }
    }
}

void CliSiTefSimulada::autorize() {
    const QString modalidade = respostas_[QStringLiteral("modalidade")];
    if (roteiro_.resultado == QLatin1String("SEM_RESPOSTA")) {
        jornal(QStringLiteral("AUTORIZADOR NAO RESPONDEU"));
        fim_ = -5;
        return;
    }
    if (roteiro_.resultado == QLatin1String("NEGADA")) {
        jornal(QStringLiteral("NEGADA codigo=") + QString::number(roteiro_.codigoNegacao));
        passos_.push_back(pergunta(22, 0, 0, 0, QStringLiteral("TRANSACAO NEGADA PELO AUTORIZADOR"), {}));
        fim_ = roteiro_.codigoNegacao;
        return;
    }
    const TravaTransacoes trava;
    QList<TransacaoSiTefSimulada> lista = TransacoesSiTefSimulado();
    int ultimo = 0;
    for (const TransacaoSiTefSimulada& t : lista) ultimo = std::max(ultimo, t.nsu.toInt());
    if (roteiro_.proximoNSU > 0) ultimo = roteiro_.proximoNSU - 1;
    // Six digits at least, never cut: two approvals never share an NSU.
    const QString nsu = QString::number(ultimo + 1).rightJustified(6, '0');
    const QString autorizacao = IntToStrZeros(6, int64_t(ultimo + 1) * 7919 % 1000000);
    TransacaoSiTefSimulada t{nsu, QString::number(funcao_), documento_, data_, hora_, valor_, modalidade,
                             QStringLiteral("PENDENTE"), terminal_};
    lista << t;
    if (!graveTransacoes(lista)) {
        fim_ = -5;
        return;
    }
    jornal(QStringLiteral("APROVADA nsu=") + nsu + QStringLiteral(" modalidade=") + modalidade);

    const bool cheque = modalidade == QLatin1String("CHEQUE");
    const bool credito = modalidade == QLatin1String("CREDITO");
    const QString bandeira = cheque ? QStringLiteral("TELECHEQUE") : credito ? QStringLiteral("VISA") : QStringLiteral("VISA ELECTRON");
    const QString finalCartao = respostas_.count(QStringLiteral("cartao_final"))
                                    ? respostas_[QStringLiteral("cartao_final")]
                                    : QString::fromLatin1(FinalCartaoPinpad);
    const QString quando = relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QStringList corpo{QStringLiteral("SIMULADOR SITEF"),
                      cheque ? QStringLiteral("CONSULTA DE CHEQUE")
                             : bandeira + (credito ? QStringLiteral(" - CREDITO A VISTA") : QStringLiteral(" - DEBITO A VISTA"))};
    if (!cheque) corpo << QStringLiteral("CARTAO: ************") + finalCartao;
    corpo << QStringLiteral("LOJA: ") + loja_ + QStringLiteral(" TERMINAL: ") + terminal_ << quando
          << QStringLiteral("NSU: ") + nsu + QStringLiteral("  AUT: ") + autorizacao
          << QStringLiteral("VALOR: R$ ") + valor_;
    if (!cheque)
        corpo << (credito ? QStringLiteral("ASSINATURA: ______________________") : QStringLiteral("TRANSACAO AUTORIZADA COM SENHA"));

    if (!cheque) passos_.push_back(campo(100, credito ? QStringLiteral("02") : QStringLiteral("01")));
    passos_.push_back(campo(105, relogio().agora().toString(QStringLiteral("yyyyMMddHHmmss"))));
    if (cheque) passos_.push_back(campo(120, QStringLiteral("CHQ ") + autorizacao + QStringLiteral(" NSU ") + nsu));
    passos_.push_back(campo(131, QStringLiteral("00005")));
    passos_.push_back(campo(132, bandeira));
    if (roteiro_.nsu) passos_.push_back(campo(133, nsu));
    // The till reads 135 as the transaction's number and 134 as its authorisation: the payment
    // row keeps what the receipt prints.
    passos_.push_back(campo(134, autorizacao));
    passos_.push_back(campo(135, nsu));
    if (!cheque) passos_.push_back(campo(136, QStringLiteral("476173")));
    if (roteiro_.comprovante) {
        passos_.push_back(campo(121, recibo(QStringList{QStringLiteral("VIA CLIENTE")} + corpo)));
        passos_.push_back(campo(122, recibo(QStringList{QStringLiteral("VIA ESTABELECIMENTO")} + corpo)));
    }
    passos_.push_back(mostra(1, QStringLiteral("TRANSACAO APROVADA")));
}

int CliSiTefSimulada::termine(int retorno) {
    jornal(QStringLiteral("FIM retorno=") + QString::number(retorno));
    ativa_ = false;
    passos_.clear();
    respostas_.clear();
    atual_ = -1;
    return retorno;
}

int CliSiTefSimulada::ContinuaFuncaoSiTefInterativo(int& comando, long& tipoCampo, short& tamanhoMinimo,
                                                    short& tamanhoMaximo, QByteArray& buffer, int tamanho,
                                                    int continuacao) {
    if (!ativa_) return -12;
    if (falhas_.atrasoMs > 0) QThread::msleep(ulong(falhas_.atrasoMs));
    ++chamadas_;
    if (falhas_.falhaNaChamada > 0 && chamadas_ == falhas_.falhaNaChamada) return termine(falhas_.retornoFalha);
    const QString resposta = Codec::deWin1252(buffer);

    int proximo = atual_ + 1;
    if (atual_ >= 0) {
        const Passo& p = *passos_[size_t(atual_)];
        if (p.tipo == Passo::Pergunta || p.tipo == Passo::Espera) {
            if (continuacao == -1) {
                jornal(QStringLiteral("CANCELADA PELO OPERADOR"));
                return termine(-2);
            }
        }
        if (p.tipo == Passo::Pergunta) {
            if (continuacao == 1 && p.tipoCampo != 1115) {
                // Back to the question before this one (or this one again when it is the first).
                int anterior = atual_ - 1;
                while (anterior >= 0 && passos_[size_t(anterior)]->tipo != Passo::Pergunta) --anterior;
                proximo = anterior >= 0 ? anterior : atual_;
            } else if (p.sigiloso) {
                jornal(QStringLiteral("RESPOSTA %1 tipo=%2 %3").arg(p.comando).arg(p.tipoCampo).arg(mascara(resposta)));
                if (resposta.size() < p.minimo || resposta.size() > p.maximo) {
                    proximo = atual_;  // asked again
                } else if (p.id == QLatin1String("cartao")) {
                    respostas_[QStringLiteral("cartao_final")] = ultimosDigitos(resposta);
                }
            } else {
                jornal(QStringLiteral("RESPOSTA %1 tipo=%2 %3").arg(p.comando).arg(p.tipoCampo).arg(resposta));
                if (p.comando == 21) {
                    const int opcoes = int(p.texto.count(';'));
                    const int n = resposta.toInt();
                    if (n < 1 || n > opcoes) {
                        proximo = atual_;
                    } else if (funcao_ != 110) {
                        respostas_[QStringLiteral("modalidade")] = n == 1 ? QStringLiteral("CREDITO") : QStringLiteral("DEBITO");
                    }
                }
                // The document's products come one per request until an empty answer.
                if (p.tipoCampo == 1025 && continuacao == RetornoSiTef::Continua && !resposta.isEmpty())
                    proximo = atual_;
                if (!p.id.isEmpty() && proximo != atual_) respostas_[p.id] = resposta;
            }
        }
    }

    while (proximo < int(passos_.size()) && passos_[size_t(proximo)]->tipo == Passo::Acao) {
        const std::function<void()> f = passos_[size_t(proximo)]->acao;
        f();
        ++proximo;
    }
    if (proximo >= int(passos_.size())) return termine(fim_);
    const Passo& p = *passos_[size_t(proximo)];
    atual_ = proximo;
    comando = p.comando;
    tipoCampo = p.tipoCampo;
    tamanhoMinimo = p.minimo;
    tamanhoMaximo = p.maximo;
    buffer = Codec::paraWin1252(p.texto).left(tamanho - 1);
    if (p.tipo != Passo::Espera)
        jornal(QStringLiteral("COMANDO %1 tipo=%2").arg(p.comando).arg(p.tipoCampo) +
               (p.comando == 0 && (p.tipoCampo == 121 || p.tipoCampo == 122) ? QString() : QStringLiteral(" ") + p.texto));
    return RetornoSiTef::Continua;
}

void CliSiTefSimulada::FinalizaTransacaoSiTefInterativo(int confirma, const QString& documento, const QString& data,
                                                        const QString& hora) {
    const TravaTransacoes trava;
    QList<TransacaoSiTefSimulada> lista = TransacoesSiTefSimulado();
    int achadas = 0;
    for (TransacaoSiTefSimulada& t : lista) {
        if (t.estado != QLatin1String("PENDENTE") || t.terminal != terminal_ || t.documento != documento ||
            t.data != data || t.hora != hora)
            continue;
        t.estado = confirma == 1 ? QStringLiteral("CONFIRMADA") : QStringLiteral("DESFEITA");
        jornal(QStringLiteral("FINALIZA ") + t.estado + QStringLiteral(" nsu=") + t.nsu);
        ++achadas;
    }
    if (achadas > 0) graveTransacoes(lista);
    else
        jornal(QStringLiteral("FINALIZA confirma=%1 documento=%2 data=%3 hora=%4: nenhuma transacao pendente")
                   .arg(confirma).arg(documento, data, hora));
}
