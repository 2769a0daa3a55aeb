#include "payment/tef/dialogos_tef.h"

#include "common/cheque_cmc7.h"
#include "common/codigos_barras.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "payment/tef/configuracao_tef.h"

namespace {

std::function<const TelaConsultaChequeTEF*()>& tela() {
    static std::function<const TelaConsultaChequeTEF*()> t;
    return t;
}

std::function<QString()>& leitor() {
    static std::function<QString()> l;
    return l;
}

}  // namespace

void instaleTelaConsultaChequeTEF(std::function<const TelaConsultaChequeTEF*()> t) { tela() = std::move(t); }

const TelaConsultaChequeTEF* TelaConsultaChequeAberta() { return tela() ? tela()() : nullptr; }

void instaleLeitorCMC7TEF(std::function<QString()> l) { leitor() = std::move(l); }
bool LeitorCMC7TEFInstalado() { return bool(leitor()); }

// --- Field entry --------------------------------------------------------------------------------

void LeituraCampoTEF::prepare(int modo, const QString& titulo, int minimo, int maximo) {
    modo_ = modo;
    titulo_ = titulo;
    minimo_ = minimo;
    maximo_ = maximo;
    texto_.clear();
    resposta_.clear();
    concluido_ = false;
    resultado_ = Cancelar;
}

int LeituraCampoTEF::largura() const { return std::min(9 * maximo_ + 5, 257); }

bool LeituraCampoTEF::aceita(QChar c) const {
    switch (modo_) {
    case Numero:
    case Dinheiro: return c.isDigit() || c == '.' || c == ',';
    case Digitos: return c.isDigit();
    default: return !c.isNull() && c.isPrint();
    }
}

void LeituraCampoTEF::digite(const QString& texto) {
    for (QChar c : texto) {
        if (!aceita(c) || (maximo_ > 0 && texto_.size() >= maximo_)) continue;
        texto_ += UpperCaseAcentuado(QString(c));
    }
}

void LeituraCampoTEF::definaTexto(const QString& texto) {
    texto_.clear();
    digite(texto);
}

bool LeituraCampoTEF::Enter() {
    QString t = texto_.trimmed();
    if ((maximo_ > 0 && t.size() > maximo_) || t.size() < minimo_) {
        MostreInformacao(minimo_ == maximo_
                             ? QStringLiteral("ATENÇÃO\r\rEste campo deve ter %1 caracteres!").arg(maximo_)
                             : QStringLiteral("ATENÇÃO\r\rEste campo deve ter no mínimo %1 e no máximo %2 caracteres!")
                                   .arg(minimo_)
                                   .arg(maximo_));
        return false;
    }
    if (modo_ == Dinheiro) t = FormateTextoValor(t);
    if (modo_ == Senha && t != configuracaoTEF().SenhaAcessoTEF) {
        MostreInformacao(QStringLiteral("Senha de acesso inválida!"));
        texto_.clear();
        return false;
    }
    const int marca = titulo_.indexOf(QLatin1String("(DDMMAAAA)"));
    if (t.isEmpty() && marca >= 0) t = RemovaCaracteres(QStringLiteral("/"), titulo_.left(marca).trimmed().right(10)).trimmed();
    resposta_ = t;
    termine(Valor);
    return true;
}

bool LeituraCampoTEF::respostaAutomatica() {
    const TelaConsultaChequeTEF* t = TelaConsultaChequeAberta();
    if (!t) return false;
    const QString titulo = UpperCaseAcentuado(titulo_);
    const QString documento = TireMascara(t->documento);
    QString resposta;
    if (titulo.contains(QLatin1String("CPF")))
        resposta = ReturnSoDigitos(documento).size() == 11 ? QStringLiteral("0") : QStringLiteral("1");
    else if (titulo.contains(QLatin1String("NUMERO DO DOCUMENTO")))
        resposta = documento;
    else if (titulo.contains(QLatin1String("DATA DO CHEQUE")))
        resposta = RemovaCaracteres(QStringLiteral("/"), t->dataDeposito);
    else
        return false;
    texto_ = resposta;
    return Enter();
}

// --- Cheque entry -------------------------------------------------------------------------------

const std::array<LeituraChequeTEF::Campo, 8> LeituraChequeTEF::Campos = {{
    {"Comp", 3}, {"Banco", 3}, {"Agência", 4}, {"C1", 1}, {"Conta corrente", 10}, {"C2", 1}, {"Cheque", 6}, {"C3", 1},
}};

namespace {
enum CampoCheque { Comp, Banco, Agencia, C1, Conta, C2, Cheque, C3 };
}

void LeituraChequeTEF::prepare(const QString& titulo) {
    titulo_ = titulo;
    valores_ = {};
    atual_ = 0;
    substituir_ = false;
    resposta_.clear();
    concluido_ = false;
    resultado_ = Cancelar;
}

void LeituraChequeTEF::preenchaCMC7(const QString& linha) {
    QString banco, agencia, conta, numero, compensacao;
    if (!DecomponhaCMC7(linha, banco, agencia, conta, numero, compensacao)) {
        termine(Voltar);
        return;
    }
    valores_ = {};
    valores_[Comp] = compensacao;
    valores_[Banco] = banco;
    valores_[Agencia] = agencia;
    valores_[Conta] = conta;
    valores_[Cheque] = numero;
    valores_[C3] = QString::number(ReturnDigitoModulo11Seis(numero.toInt()));
    F4();
}

void LeituraChequeTEF::aoExibir() {
    if (const TelaConsultaChequeTEF* t = TelaConsultaChequeAberta()) {
        preenchaCMC7(t->cmc7);
        return;
    }
    if (!leitor()) return;
    const QString linha = leitor()();
    if (linha.trimmed().isEmpty()) termine(Voltar);
    else preenchaCMC7(linha);
}

void LeituraChequeTEF::digite(const QString& texto) {
    for (QChar c : texto) {
        if (!c.isDigit()) continue;
        QString& v = valores_[size_t(atual_)];
        // A field just entered has its text selected: the first digit replaces it.
        if (substituir_) v.clear();
        substituir_ = false;
        if (v.size() >= Campos[size_t(atual_)].tamanho) continue;
        v += c;
        if (v.size() == Campos[size_t(atual_)].tamanho && atual_ != C3) {
            saia(atual_);
            ++atual_;
            substituir_ = true;
        }
    }
}

void LeituraChequeTEF::saia(int campo) {
    QString& v = valores_[size_t(campo)];
    v = v.rightJustified(Campos[size_t(campo)].tamanho, '0');
}

void LeituraChequeTEF::Enter() {
    saia(atual_);
    if (atual_ < C3) ++atual_;
    substituir_ = true;
}

void LeituraChequeTEF::foque(int campo) {
    saia(atual_);
    atual_ = campo;
    substituir_ = true;
}

bool LeituraChequeTEF::F4() {
    saia(atual_);
    const struct {
        int campo;
        const char* mensagem;
    } checagens[] = {
        {Comp, "Campo \"Compensação\" inválido!"}, {Banco, "Campo \"Banco\" inválido!"},
        {Agencia, "Campo \"Agencia\" inválido!"},  {Conta, "Campo \"Conta\" inválido!"},
        {Cheque, "Campo \"Cheque\" inválido!"},
    };
    for (const auto& c : checagens) {
        if (valores_[size_t(c.campo)].toLongLong() > 0) continue;
        MostreInformacao(QString::fromUtf8(c.mensagem));
        atual_ = c.campo;
        substituir_ = true;
        return false;
    }
    for (int c = 0; c < int(valores_.size()); ++c) saia(c);
    resposta_ = QStringLiteral("0:");
    for (const QString& v : valores_) resposta_ += v;
    termine(Valor);
    return true;
}

// --- Option menu --------------------------------------------------------------------------------

void MenuOpcoesTEF::prepare(const QString& titulo, const QString& opcoes) {
    titulo_ = titulo;
    linhas_.clear();
    // Each option ends with ";"; a last one without it is taken as it is.
    for (const QString& opcao : opcoes.split(';')) {
        if (opcao.trimmed().isEmpty()) continue;
        QString l = opcao;
        l.replace(':', QLatin1String(" - "));
        linhas_ << UpperCaseAcentuado(l);
    }
    selecionada_ = 0;
    concluido_ = false;
    resultado_ = Cancelar;
}

void MenuOpcoesTEF::selecione(int linha) {
    if (linha >= 0 && linha < linhas_.size()) selecionada_ = linha;
}

bool MenuOpcoesTEF::Enter() {
    if (selecionada_ < 0 || selecionada_ >= linhas_.size()) return false;
    bool ok = false;
    const int numero = linhas_[selecionada_].section(' ', 0, 0).toInt(&ok);
    if (!ok || numero < 1) return false;
    termine(numero);
    return true;
}
