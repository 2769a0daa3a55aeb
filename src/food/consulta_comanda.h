#pragma once
// The comanda query ("Consulta comanda") without a screen: a number typed and Enter tell at once
// whether the comanda is free ("Comanda liberada") or still has consumption to pay ("Existe
// consumo", with its amount); the answer stays two seconds, then the box is ready for the next.
// Only comandas opened in the last twelve hours count. TfrmFicha_Consulta shows it.
#include <QString>

#include <functional>

class ConsultaComanda {
public:
    enum class Resultado { Nenhum, Liberada, ExisteConsumo };

    explicit ConsultaComanda(bool modoProprio) : modoProprio_(modoProprio) {}

    void digite(const QString& texto);  // digits only
    QString texto() const { return texto_; }

    // Enter in the box.
    void Consulte();

    Resultado resultado() const { return resultado_; }
    QString textoResultado() const;   // lbResultado
    QString consumo() const { return consumo_; }  // "R$ " and the amount; empty when free

    // The "X" button: in its own mode the program ends.
    void Feche() { fechada_ = true; }
    bool fechada() const { return fechada_; }
    bool modoProprio() const { return modoProprio_; }

    // Called while the answer is shown (each change of state); the two-second wait.
    std::function<void()> mostre;
    std::function<void(int milissegundos)> aguarde;

private:
    bool modoProprio_;
    QString texto_, consumo_;
    Resultado resultado_ = Resultado::Nenhum;
    bool fechada_ = false;
};

// The window as the program's mode (/CONSUMOCOMANDA) or opened from elsewhere; its result.
int ExecuteConsultaComanda(bool modoProprio);
