#pragma once
// The operator of a shift ("Identificação de operador"): with the setting that asks for it, the
// employee who identifies himself with his password on entering the sales screen becomes the
// shift's operator and responsible employee.
#include <QString>

#include <cstdint>
#include <functional>

struct FuncionarioCaixa;

// The open shift's register description and responsible employee; false after telling the
// operator which of them could not be read.
bool LeiaCaixaDoTurno(int32_t turno, QString& descricaoCaixa, FuncionarioCaixa& responsavel);

// UPDATE of the shift's operator code and responsible employee; true when a row changed.
bool GraveOperadorCaixa(int32_t turno, int32_t codigoPemu, int32_t indice);

class OperadorTurno {
public:
    enum class Campo { CodVendedor, Senha };

    // Reads the shift, its register and responsible employee; false (after the message) when
    // one of them is missing.
    bool Prepare(int32_t turno);
    // Leaving the code field after a change: the employee looked up, or the pick list.
    void CodVendedorExit();
    void definaCodigo(const QString& texto) {
        CodVendedor_ = texto.toUpper().left(12);
        VendedorNome_.clear();
    }
    void definaSenha(const QString& texto) { Senha_ = texto.toUpper(); }
    // F4: the password checked; the result becomes 1 (identified) or, at the third wrong
    // password, 2 (cancelled).
    void btnOkClick();
    void btnCancelClick() { resultado_ = 2; }

    const QString& CodVendedor() const { return CodVendedor_; }
    const QString& VendedorNome() const { return VendedorNome_; }
    const QString& Caixa() const { return Caixa_; }
    const QString& Func() const { return Func_; }
    int resultado() const { return resultado_; }
    // After an identification: the employee's back-office code, record index and name.
    int32_t codigoPemu() const { return codigoPemu_; }
    int32_t indice() const { return indice_; }

    std::function<void(Campo)> aoFocar;
    std::function<void()> aoMudar;

private:
    void foque(Campo c);
    void escolha(int32_t indice);

    int32_t turno_ = 0;
    int32_t indiceResponsavel_ = 0;
    QString CodVendedor_, VendedorNome_, Senha_, Caixa_, Func_;
    int32_t codigoPemu_ = 0, indice_ = 0;
    int tentativas_ = 0;
    int resultado_ = 0;
};
