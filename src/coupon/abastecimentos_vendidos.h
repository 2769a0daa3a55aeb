#pragma once
// The fuelings this terminal sold recently, so that none is sold twice before the automation
// marks it paid: loaded from the database when the sales screen starts and after each
// cancellation, extended with each stored coupon's fuelings. At most 501 keys.
#include "coupon/buffer_documento.h"
#include "common/valor.h"

#include <QStringList>

class AbastecimentosVendidos {
public:
    void CarregueAbastecimentosVendidos();
    void AdicioneAbastecimentoVendido(Valor chave);
    bool AbastecimentoJaVendido(Valor chave) const;
    void AdicioneAbastecimentosDoCupom(const BufferDocumento& buffer);
    const QStringList& lista() const { return lista_; }

private:
    QStringList lista_;
};

// The fuelings this till sold recently (keys of its last stored coupons), so that the list never
// shows one again; loaded from the server database when the list starts and after a cancelled
// coupon gave its fuelings back, extended with each settled coupon.
AbastecimentosVendidos& abastecimentosVendidos();
void CarregueAbastecimentosVendidos();
bool AbastecimentoJaVendido(const QString& chave);
void AdicioneAbastecimentoVendido(const QString& chave);

// The fuelings' extra information of the sale list (automation kind 16), texts longer than 10
// characters, stored under the coupon key; false after the warning when the write failed or
// when the kind is not 16.
bool GraveInfoAdicionalAbastecimentos(int32_t chave, const QStringList& textosGrade);
// The agreement number of a customer from the agreement table (parallel lists); 0 when none.
int32_t ReturnConvenioCliente(int32_t cliente, const QStringList& clientes, const QStringList& convenios);
