#include "cheques/leitora_cheques.h"

#include "cheques/frmleitoracheques_main.h"
#include "common/campos.h"
#include "common/cheque_cmc7.h"
#include "common/operador.h"
#include "common/texto.h"

namespace {

DispositivoLeitoraCheques*& leitoraInstalada() {
    static DispositivoLeitoraCheques* l = nullptr;
    return l;
}

constexpr QChar CedilhaMaiusculo{u'\u00C7'};

}  // namespace

QString ChequeLido::registro() const {
    return JunteCamposDelimitados(DelimitadorCampos,
                                  {banco, agencia, conta, QString(), numero, compensacao, cmc7});
}

LeituraCheque::Resultado LeituraCheque::digite(QChar c) {
    if (c == u'\r' || c == u'\n' || c == CedilhaMaiusculo) return termineLinha(texto_);
    texto_ += c.toUpper();
    return Resultado::Incompleta;
}

LeituraCheque::Resultado LeituraCheque::termineLinha(const QString& texto) {
    QString linha = texto;
    linha.remove(CedilhaMaiusculo);
    texto_.clear();
    // Only the digits count: a line typed with separators or blanks is read as its 30 digits.
    const QString digitos = ReturnSoDigitos(linha);
    ChequeLido lido;
    if (!CMC7Valido(digitos)
        || !DecomponhaCMC7(digitos, lido.banco, lido.agencia, lido.conta, lido.numero, lido.compensacao)) {
        erroVisivel_ = true;
        return Resultado::ErroLeitura;
    }
    lido.cmc7 = FormateCMC7(digitos);
    cheque_ = lido;
    erroVisivel_ = false;
    return Resultado::Aceita;
}

bool LeituraCheque::cancele() { return !obrigatoria_; }

DispositivoLeitoraCheques* leitoraCheques() { return leitoraInstalada(); }

void instaleLeitoraCheques(DispositivoLeitoraCheques* leitora) { leitoraInstalada() = leitora; }

bool LeiaCheque(ChequeLido& cheque, bool obrigatoria, bool* manual) {
    if (manual) *manual = false;
    TfrmLeitoraCheques_Main forma(obrigatoria);
    const int r = operador().exibaModal(forma, QString::fromLatin1(TfrmLeitoraCheques_Main::NomeForma));
    if (r == mrOk) {
        cheque = forma.logica().cheque();
        return true;
    }
    if (manual) *manual = forma.digitacaoManual();
    return false;
}
