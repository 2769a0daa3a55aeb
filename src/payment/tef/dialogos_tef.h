#pragma once
// The rules of the dialogs the dedicated TEF dialogue opens, without a screen: the field entry,
// the cheque entry and the option menu. Each ends with a value, a request to go back (F5) or a
// cancel (Esc); TfrmTEFDedicada_* (frmtefdedicada_dialogos.h) show them and forward their keys.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// What the cheque consultation screen offers the dialogs while it is open.
struct TelaConsultaChequeTEF {
    QString documento;     // CPF or CNPJ as shown, masks included
    QString dataDeposito;  // DD/MM/YYYY
    QString cmc7;          // the cheque's CMC-7 line
};
// The cheque consultation screen installs this while it is open; nullptr when it closes.
void instaleTelaConsultaChequeTEF(std::function<const TelaConsultaChequeTEF*()> tela);
const TelaConsultaChequeTEF* TelaConsultaChequeAberta();
// The CMC-7 reader of the station: the line it read, empty when it read nothing. Without one
// installed the station has no reader and cheques are typed.
void instaleLeitorCMC7TEF(std::function<QString()> leitor);
bool LeitorCMC7TEFInstalado();

class LeituraCampoTEF {
public:
    enum Modo { Numero = 0, Dinheiro = 1, Senha = 2, Digitos = 3, Livre = 4 };
    // Outcomes as the field entry always gave them.
    static constexpr int Valor = 0, Voltar = -1, Cancelar = 1;

    void prepare(int modo, const QString& titulo, int minimo, int maximo);
    int modo() const { return modo_; }
    const QString& titulo() const { return titulo_; }
    int minimo() const { return minimo_; }
    int maximo() const { return maximo_; }
    // Width of the box: 9 pixels per character of the maximum plus 5, at most 257.
    int largura() const;

    // Typing: each key the mode accepts, upper-cased, up to the maximum.
    bool aceita(QChar c) const;
    void digite(const QString& texto);
    void definaTexto(const QString& texto);
    const QString& texto() const { return texto_; }

    // Enter: true when the text was accepted (resposta() holds it); false, with the message
    // shown and the text kept for retyping, when it was refused.
    bool Enter();
    void F5() { termine(Voltar); }
    void Esc() { termine(Cancelar); }
    // The automatic answers while the cheque consultation screen is open; true when one was given.
    bool respostaAutomatica();

    bool concluido() const { return concluido_; }
    int resultado() const { return resultado_; }
    const QString& resposta() const { return resposta_; }

private:
    void termine(int resultado) {
        resultado_ = resultado;
        concluido_ = true;
    }
    int modo_ = Livre;
    QString titulo_;
    int minimo_ = 0, maximo_ = 0;
    QString texto_, resposta_;
    bool concluido_ = false;
    int resultado_ = Cancelar;
};

class LeituraChequeTEF {
public:
    static constexpr int Valor = 0, Voltar = 2, Cancelar = 1;
    struct Campo {
        const char* nome;
        int tamanho;
    };
    // Comp, Banco, Agência, C1, Conta corrente, C2, Cheque, C3.
    static const std::array<Campo, 8> Campos;

    void prepare(const QString& titulo);
    const QString& titulo() const { return titulo_; }
    // The dialog is shown: with the consultation screen open its CMC-7 line fills the fields and
    // finishes; else the reader, when the station has one, does the same (nothing read: go back).
    void aoExibir();

    int campoAtual() const { return atual_; }
    const QString& valor(int campo) const { return valores_[size_t(campo)]; }
    // Digits only; a field that reaches its length moves on by itself (all but C3).
    void digite(const QString& texto);
    // Enter moves to the next field; leaving a field pads it with zeros.
    void Enter();
    void foque(int campo);
    // F4: checks the fields and builds the answer; false with the message and the field focused.
    bool F4();
    void F5() { termine(Voltar); }
    void Esc() { termine(Cancelar); }

    bool concluido() const { return concluido_; }
    int resultado() const { return resultado_; }
    // "0:" and the digits of the eight fields, each zero-padded to its length.
    const QString& resposta() const { return resposta_; }

private:
    void saia(int campo);
    void preenchaCMC7(const QString& linha);
    void termine(int resultado) {
        resultado_ = resultado;
        concluido_ = true;
    }
    QString titulo_;
    std::array<QString, 8> valores_;
    int atual_ = 0;
    bool substituir_ = false;
    QString resposta_;
    bool concluido_ = false;
    int resultado_ = Cancelar;
};

class MenuOpcoesTEF {
public:
    static constexpr int Cancelar = -1;
    // The options text holds options each ended by ";" (the last one may lack it), each
    // number + ":" + text; each becomes a line "NUMBER - TEXT" in capitals.
    void prepare(const QString& titulo, const QString& opcoes);
    const QString& titulo() const { return titulo_; }
    const QStringList& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    void selecione(int linha);
    // Enter or a double click: the number before the first blank of the line; a line without one
    // keeps the menu open (false).
    bool Enter();
    void Esc() { termine(Cancelar); }

    bool concluido() const { return concluido_; }
    int resultado() const { return resultado_; }

private:
    void termine(int resultado) {
        resultado_ = resultado;
        concluido_ = true;
    }
    QString titulo_;
    QStringList linhas_;
    int selecionada_ = 0;
    bool concluido_ = false;
    int resultado_ = Cancelar;
};
